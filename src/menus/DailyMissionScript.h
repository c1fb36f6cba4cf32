// The five-day reward cycle behind the daily reward panel. A cycle begins on a
// calendar day and runs five days, day n paying giftAmount[n-1] once, on that
// day. Missing a day, five days passing, the day of the year going backwards or
// another year starts a new cycle today. On the first visit of a day, once a
// run has been played, the reward panel opens by itself in place of
// disableMenu. The start steps run once per load of the scene that holds it:
// the date is read then and dayOfChallenge stays fixed until the next load.
// The reward panel (DailyRewardMenu) claims through Instance, which is empty
// in scenes without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/device/DateSource.h"

namespace zel {
class Text3D;
}

class DailyMissionScript final : public zel::Behaviour {
public:
    static constexpr std::size_t kDays = 5;

    static inline zel::Ref<DailyMissionScript> Instance;  // set when it first becomes active
    // Today's day in the cycle, 1 to 5 (0 until a cycle has been read).
    static inline std::int32_t dayOfChallenge = 0;

    std::int32_t chstartDay = 0;  // copy of the saved "chstartDay"
    // Per day: 0 not offered, 2 offered or claimed; 1 (in memory only) is day 1
    // of a cycle that has just started, and reads like 0.
    std::vector<std::int32_t> verifyChallenge;
    std::vector<std::int32_t> giftAmount;             // coins per day, set at start
    std::vector<zel::Ref<zel::Text3D>> rewardStatus;  // configured: the five day labels, in day order
    zel::Ref<zel::GameObject> disableMenu;            // configured: shown when today was already offered
    zel::Ref<zel::GameObject> rewardMenu;             // configured: the daily reward panel

    static void describe(zel::ClassInfo<DailyMissionScript>& info);
    std::string contentFault() const override;
    void onWake() override;
    void onFirstActive() override;

    // Today's day of the year minus `day`.
    int getDayCount(int day) const;
    // A new cycle today, saved as one change.
    void DateReset();
    // True when the day before today in the cycle was not offered.
    bool ChallengeValidate() const;
    // Writes "Locked", "Claim" or "Claimed" on each day's label.
    void EnableTickMark();
    // Claims today's coins: the day marked, the coins and "TodayRewardCollected"
    // land together or not at all. Refused once today is collected.
    void FinishChalenge();

private:
    void firstUse();
    void readCycle();
    void offerToday();
    bool cycleIsOver() const;
    void storeVerifyChallenge(const std::vector<std::int32_t>& entries) const;

    zel::Date today_;  // the local date, read once at start
};
