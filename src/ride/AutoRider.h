// The autoplay bot: rides a run through the controls a player has. It looks at
// the scene (the bike, the traffic and the coins and pickups ahead), picks the
// safest place across the road, and steers there by pressing the on-screen
// steer buttons, fires nitro with the nitro key when the way ahead is clear and
// brakes with the brake key when there is nowhere to go. It never writes game
// state: everything goes through the input layer's scripted backend.
// Sits dormant in the location scenes unless the game was started with
// --autoplay (or a test switches it on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class ScriptedInput;
}

class AutoRider final : public zel::Behaviour {
public:
    static inline bool enabled = false;  // --autoplay
    // --autoplay-for SECONDS: the bot lets go this far into each run (0: never),
    // and the idle rider then rides on to a crash.
    static inline double rideFor = 0;

    float lookAhead = 3.2f;    // seconds of closing time a lane must stay free
    float clearAhead = 5.0f;   // seconds of free road before nitro is fired
    float nitroFloor = 12.0f;  // nitro is let go below this amount

    static void describe(zel::ClassInfo<AutoRider>& info);
    void onFrame() override;

    // What the bot has done, for the run report.
    static inline int steerPresses = 0;
    static inline int nitroBursts = 0;
    static inline int brakes = 0;

private:
    enum class Steer { None, Left, Right };
    struct Seen {
        std::uint32_t handle = 0;
        double x = 0, z = 0, halfWidth = 0, halfLength = 0, speed = 0;
    };
    struct Track {
        std::uint32_t handle;
        double z;
    };

    void look(const zel::Vec3& bike, double dt);
    double closingTime(const Seen& v, double x, const zel::Vec3& bike) const;
    double laneScore(double x, const zel::Vec3& bike) const;
    double chooseTarget(const zel::Vec3& bike);
    void steerTowards(zel::ScriptedInput& in, double target, const zel::Vec3& bike);
    void press(zel::ScriptedInput& in, Steer s);
    void key(zel::ScriptedInput& in, const char* name, bool down, bool& held);
    float nitroShown() const;
    void letGo(zel::ScriptedInput& in);

    // Pooled (see BlockPool.h): they grow with the traffic, and every run's bot is new.
    zel::PooledList<Seen> vehicles_;
    zel::PooledList<Track> tracks_, tracksNext_;
    zel::PooledList<zel::Vec3> prizes_;  // coins and pickups ahead
    Steer held_ = Steer::None;
    bool nitroHeld_ = false;
    bool brakeHeld_ = false;
    bool stopped_ = false;
    double lastX_ = 0, lastZ_ = 0, lateral_ = 0, forward_ = 0;
    bool haveLast_ = false;
};
