// The daily road: one road a day, the same for every player on that date. The
// date (the device's local date: --date and scripts drive it) gives the
// road's seed and its location, which rotates over the three; a location
// still locked for this player gives way to SeaCity. A best-of-today is kept
// apart from the best distance, in keys of its own, and a new date starts it
// afresh. A daily run is a run like any other otherwise: it pays its coins
// and may set the best distance (and so the leaderboard, which stays the best
// distance's).
//
// Driven by: the location menu's DAILY (start), any other location picked
// (stop), the run's controller as the run begins (seedTheRun), the results
// as they are saved (recordRun). The behaviour is the road's panel: on the
// location menu, and on the results after a daily run (onlyAfterDailyRun).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/device/DateSource.h"

namespace zel {
class ScreenAnchor;
class Text3D;
}  // namespace zel

class DailyRoad final : public zel::Behaviour {
public:
    // True from DAILY until another location is picked: retries ride the same road.
    static inline bool riding = false;
    // The road being ridden: its seed (in decimal, for scripts and the log) and location.
    static inline std::string roadSeed;
    static inline std::string roadLocation;

    zel::Ref<zel::Text3D> titleText, locationText, bestText;
    bool onlyAfterDailyRun = false;  // the results' copy: shown after a daily run only
    // The results' copy sits under the results: their anchor's reach grows to
    // take it in, so a large interface size keeps it on screen (empty: none).
    zel::Ref<zel::ScreenAnchor> panelAnchor;
    float panelReach = 0;

    static void describe(zel::ClassInfo<DailyRoad>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;

    // Pure functions of the date: the same answer for everyone, everywhere.
    static std::uint64_t seedFor(zel::Date date);
    static std::string_view locationOfTheDay(zel::Date date);
    // Today's location for this player (the unlock keys decide).
    static std::string_view locationFor(zel::Date date);
    // The best of that date's road, or 0 when the kept best is of another date.
    static float bestOf(zel::Date date);

    // DAILY: today's road from now on; its location's scene name.
    static std::string start();
    static void stop();
    // As a run begins: a daily run draws from the road's seed.
    static void seedTheRun();
    // As a run's results are saved (inside their transaction): today's best.
    static void recordRun(float distance);

private:
    static int dateKey(zel::Date date);
    static inline zel::Date roadDate_;
    void refresh();
    // What the texts show now: the date, the location's name (a constant's address) and the best.
    struct Shown {
        int date = 0;
        const char* location = nullptr;
        float best = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};
