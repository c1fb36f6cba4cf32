// The daily reward cycle: its start steps, its resets and the claim. Every
// change of the saved cycle that spans several keys is one transaction, so a
// kill or a full disk never leaves a day marked without its coins, coins
// without "TodayRewardCollected", or a cycle half reset.
#include "menus/DailyMissionScript.h"

#include "menus/PrefsArrayCodec.h"
#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
constexpr std::int32_t kNotOffered = 0, kJustStarted = 1, kOffered = 2;
constexpr std::int32_t kGifts[DailyMissionScript::kDays] = {100, 250, 500, 750, 1000};

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void DailyMissionScript::describe(ClassInfo<DailyMissionScript>& info) {
    STATIC(info, DailyMissionScript, Instance);
    STATIC(info, DailyMissionScript, dayOfChallenge);
    FIELD(info, DailyMissionScript, rewardStatus);
    FIELD(info, DailyMissionScript, disableMenu);
    FIELD(info, DailyMissionScript, rewardMenu);
    STATE(info, DailyMissionScript, chstartDay);
    STATE(info, DailyMissionScript, verifyChallenge);
    STATE(info, DailyMissionScript, giftAmount);
    METHOD(info, DailyMissionScript, EnableTickMark);
    METHOD(info, DailyMissionScript, FinishChalenge);
}

// The labels are indexed by the cycle's day: anything but five is a fault of
// the scene, found at load rather than as a missing or stray label.
std::string DailyMissionScript::contentFault() const {
    if (rewardStatus.size() != kDays)
        return "rewardStatus: expected the five day labels in day order, found " + std::to_string(rewardStatus.size());
    for (std::size_t i = 0; i < kDays; ++i)
        if (!rewardStatus[i]) return "rewardStatus[" + std::to_string(i) + "]: expected a 3D text";
    return {};
}

void DailyMissionScript::onWake() { SavedKeys::LoadDailyReward.setDefault(0); }

void DailyMissionScript::onFirstActive() {
    Instance = this;
    giftAmount.assign(std::begin(kGifts), std::end(kGifts));
    today_ = Device::localDate();
    if (!PrefsArrayCodec::GetBool(SavedKeys::OnLoadData.name)) firstUse();
    if (cycleIsOver()) DateReset();
    readCycle();
    if (SavedKeys::LoadDailyReward.get() != 0) offerToday();
    if (ChallengeValidate()) DateReset();
    EnableTickMark();
}

void DailyMissionScript::firstUse() {
    Prefs::Transaction tx;
    PrefsArrayCodec::SetBool(SavedKeys::OnLoadData.name, true);
    verifyChallenge.assign(kDays, kNotOffered);
    SavedKeys::chstartDay.set(today_.dayOfYear());
    SavedKeys::chstartYear.set(today_.year);
    storeVerifyChallenge(verifyChallenge);
    SavedKeys::TodayRewardCollected.set(0);
    if (!tx.commit()) Log::error("DailyMissionScript: the first daily cycle could not be saved");
}

// Five days or more since the start, a day of the year that went backwards (a
// clock set back), another year, or a start day that cannot be read.
bool DailyMissionScript::cycleIsOver() const {
    if (!SavedKeys::chstartDay.readable()) return true;
    if (SavedKeys::chstartYear.has() && SavedKeys::chstartYear.get() != today_.year) return true;
    const int days = getDayCount(SavedKeys::chstartDay.get());
    return days > 4 || days < 0;
}

// A saved array of another length (an older or damaged value) is brought to
// five entries, the missing days not offered, and saved so: the cycle is
// never read past its end.
void DailyMissionScript::readCycle() {
    chstartDay = SavedKeys::chstartDay.get();
    verifyChallenge = PrefsArrayCodec::GetIntArray(SavedKeys::verifyChallenge.name);
    if (verifyChallenge.size() != kDays) {
        Log::error("DailyMissionScript: \"verifyChallenge\" held " + std::to_string(verifyChallenge.size()) +
                   " entries; kept as five, the missing days not offered");
        verifyChallenge.resize(kDays, kNotOffered);
        storeVerifyChallenge(verifyChallenge);
    }
    dayOfChallenge = getDayCount(chstartDay) + 1;
}

// The first visit of a day after a run: today is offered and the panel opens.
// "RateUsGame" is cleared as the reward is offered.
void DailyMissionScript::offerToday() {
    const std::size_t today = static_cast<std::size_t>(dayOfChallenge - 1);
    if (verifyChallenge[today] == kOffered) {
        show(disableMenu, true);
        show(rewardMenu, false);
        return;
    }
    {
        Prefs::Transaction tx;
        std::vector<std::int32_t> entries = verifyChallenge;
        entries[today] = kOffered;
        storeVerifyChallenge(entries);
        SavedKeys::TodayRewardCollected.set(0);
        if (SavedKeys::RateUsGame.get() == 1) SavedKeys::RateUsGame.set(0);
        if (tx.commit()) verifyChallenge = entries;
        else Log::error("DailyMissionScript: today's offer could not be saved");
    }
    show(rewardMenu, true);
    show(disableMenu, false);
}

int DailyMissionScript::getDayCount(int day) const { return today_.dayOfYear() - day; }

void DailyMissionScript::DateReset() {
    const std::vector<std::int32_t> fresh(kDays, kNotOffered);
    Prefs::Transaction tx;
    storeVerifyChallenge(fresh);
    SavedKeys::chstartDay.set(today_.dayOfYear());
    SavedKeys::chstartYear.set(today_.year);
    SavedKeys::TodayRewardCollected.set(0);
    if (!tx.commit()) Log::error("DailyMissionScript: the new daily cycle could not be saved");
    chstartDay = SavedKeys::chstartDay.get();
    dayOfChallenge = getDayCount(chstartDay) + 1;
    verifyChallenge = fresh;
    verifyChallenge[0] = kJustStarted;
}

// Decided by the entry of the day just before today (false on day 1).
bool DailyMissionScript::ChallengeValidate() const {
    bool result = false;
    for (int i = 0; i + 1 < dayOfChallenge && i < static_cast<int>(verifyChallenge.size()); ++i)
        result = verifyChallenge[static_cast<std::size_t>(i)] == kNotOffered;
    return result;
}

void DailyMissionScript::EnableTickMark() {
    const bool claimable = SavedKeys::TodayRewardCollected.get() == 0;
    for (std::size_t i = 0; i < rewardStatus.size(); ++i) {
        Text3D* label = rewardStatus[i].get();
        if (!label) continue;
        const bool offered = i < verifyChallenge.size() && verifyChallenge[i] == kOffered;
        label->text = offered ? "Claimed" : "Locked";
        if (claimable && static_cast<std::int32_t>(i) == dayOfChallenge - 1) label->text = "Claim";
    }
}

void DailyMissionScript::FinishChalenge() {
    if (SavedKeys::TodayRewardCollected.get() != 0) {
        Log::debug("DailyMissionScript: today's reward is already collected");
        return;
    }
    if (dayOfChallenge < 1 || dayOfChallenge > static_cast<int>(kDays) || verifyChallenge.size() != kDays) {
        Log::error("DailyMissionScript: no day of the cycle to claim");
        return;
    }
    const std::size_t today = static_cast<std::size_t>(dayOfChallenge - 1);
    std::vector<std::int32_t> entries = verifyChallenge;
    entries[today] = kOffered;
    Prefs::Transaction tx;
    storeVerifyChallenge(entries);
    TotalCoins::credit(giftAmount.size() == kDays ? giftAmount[today] : kGifts[today], TotalCoins::Shown::StoreOnly);
    SavedKeys::TodayRewardCollected.set(1);
    if (tx.commit()) verifyChallenge = entries;
    else Log::error("DailyMissionScript: today's reward could not be saved; nothing was paid");
    if (TotalCoins* wallet = TotalCoins::staticInstance.get()) wallet->UpdateCoins();
}

void DailyMissionScript::storeVerifyChallenge(const std::vector<std::int32_t>& entries) const {
    PrefsArrayCodec::SetIntArray(SavedKeys::verifyChallenge.name, entries);
}
