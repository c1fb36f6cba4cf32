// The ride's feel, for the eye only (one per location scene, the game's own
// addition): the crash as a show (the rider thrown forward and tumbling, the
// bike sliding down onto its side, sparks off the road, a flash of the broken
// glass) and speed (the field of view widening a little under nitro and easing
// back, speed lines streaming at cruise and stronger under nitro). It reads
// the run's statics and hears the bike's gameEnded; nothing it does is read by
// a rule: what it throws are loose copies of the bike's looks (renderers only:
// no collider, body or behaviour), the run's own parts are only hidden, and
// the field of view it widens is the drawn one (visibility keeps the camera's).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

class RideFeel final : public zel::Behaviour {
public:
    // The one switch for the motion effects (the crash shake, the widening
    // field of view, the speed lines, the glass flash): off while the player
    // asks for reduced motion (the MORE page's saved option).
    static bool motionEffects();

    zel::Ref<zel::GameObject> cruiseLines;  // shown while riding
    zel::Ref<zel::GameObject> nitroLines;   // shown by the bike under nitro; streamed here
    zel::Ref<zel::GameObject> glass;        // the crack overlay's glass, flashed at the crash
    zel::Ref<zel::GameObject> scrapeSound;  // an AudioSource: the bike going down on its side
    float nitroFieldOfView = 7.0f;          // degrees added to the drawn view under nitro
    float fieldOfViewRate = 5.0f;           // how fast it eases there and back (1/s)
    float lineScroll = 1.6f;                // speed-line texture lengths per second at cruise
    int sparks = 14;

    static void describe(zel::ClassInfo<RideFeel>& info);

    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

private:
    struct Piece {
        zel::Ref<zel::GameObject> object;
        zel::Vec3 velocity;
        zel::Vec3 spin;     // degrees per second about the world axes
        double ground = 0;  // the height it rests on
        double life = 0;    // seconds left; a spark shrinks as it goes
        double lean = 0;    // degrees still to lean onto its side (the bike)
        bool spark = false;
        bool rests = false;  // settles lying down once it has landed (the rider)
        zel::Quat rest{};
    };
    void crashShow();
    zel::GameObject* looseCopy(const zel::GameObject& part, const char* name);
    void throwPieces(double dt);
    void speedFeel(double dt);
    void stream(zel::GameObject* lines, double rate);
    void scrape();

    zel::Subscription crashSub_;
    std::vector<Piece> pieces_;
    double fovOffset = 0;
    double lineOffset = 0;
    double flash = 0;
    bool shown = false;
};
