// A daily claim under SIGKILL, in the real title scene on the real
// preferences file. First a child that kills itself the moment the coins
// reach the store, before "TodayRewardCollected": the next start must find
// neither the coins nor the day marked nor the claim. Then a child that keeps
// claiming day 1 (each round puts the day back unclaimed in one transaction,
// opens the panel and releases "Day1"), killed at a point that moves through
// the round from one run to the next: the next start finds the day unclaimed
// with the old balance, or claimed, marked and paid exactly once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menus/PrefsArrayCodec.h"
#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/KillRounds.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zel::Prefs;

constexpr int kBalance = 5000;
constexpr int kDayOne = 100;
const std::vector<std::int32_t> kUnclaimed(5, 0);

void unclaimedDayOne() {
    Prefs::Transaction tx;
    SavedKeys::TotalCoins.set(kBalance);
    SavedKeys::TodayRewardCollected.set(0);
    PrefsArrayCodec::SetIntArray(SavedKeys::verifyChallenge.name, kUnclaimed);
    if (!tx.commit()) _exit(5);
}

// The title on day 1 of a cycle, before any run (the panel is opened by hand).
void openTitle(zel::test::TestWorld& world) {
    zel::Device::setLocalDate({2027, 3, 10});
    SavedKeys::InnitialCoins.set(0);
    unclaimedDayOne();
    if (!world.loadScene("TitleScence")) _exit(2);
    world.frames(2);
}

void claimDayOne(zel::test::TestWorld& world) {
    zel::test::clickAt(world, "/UI/TitleMenu/DailyReward");
    zel::test::clickAt(world, "/UI/RewardMenu/Day1");
}

[[noreturn]] void claimAgainAndAgain(const std::filesystem::path& dir, int fd) {
    Prefs::install(zel::SqlitePrefsStore::open(dir));
    zel::test::TestWorld world;
    openTitle(world);
    for (;;) {
        unclaimedDayOne();
        claimDayOne(world);
        if (SavedKeys::TodayRewardCollected.get() != 1) _exit(6);  // the round must claim
        zel::test::roundDone(fd);
    }
}

struct Saved {
    int coins, collected;
    std::vector<std::int32_t> days;
};

Saved readBack(const std::filesystem::path& dir) {
    Prefs::install(zel::SqlitePrefsStore::open(dir));
    Saved s{Prefs::getInt("TotalCoins", -1), Prefs::getInt("TodayRewardCollected", -1),
            PrefsArrayCodec::GetIntArray("verifyChallenge")};
    Prefs::install(nullptr);
    return s;
}

TEST(DailyMissionScriptKillTest, AKillAsTheCoinsReachTheStoreLeavesTheDayUnclaimed) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto status = zel::test::runInAChild([&] {
        Prefs::install(zel::SqlitePrefsStore::open(dir.path()));
        zel::test::TestWorld world;
        openTitle(world);
        Prefs::install(std::make_unique<zel::test::KilledAtTheStore>(zel::SqlitePrefsStore::open(dir.path()),
                                                                     std::string(SavedKeys::TotalCoins.name)));
        claimDayOne(world);
        // it ends by itself only if the claim never handed the coins over
    });
    ASSERT_TRUE(status) << "the fork failed";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "the child ended by itself, status " << *status;
    const Saved s = readBack(dir.path());
    EXPECT_EQ(s.coins, kBalance);
    EXPECT_EQ(s.collected, 0);
    EXPECT_EQ(s.days, kUnclaimed);
}

TEST(DailyMissionScriptKillTest, AClaimKilledAnywherePaysOnceWithItsMarks) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    constexpr int kRuns = 12;
    int claimed = 0;
    zel::test::killThroughTheRound(
        kRuns, [&](int fd) { claimAgainAndAgain(dir.path(), fd); },
        [&] {
            const Saved s = readBack(dir.path());
            if (s.collected == 1) {
                EXPECT_EQ(s.coins, kBalance + kDayOne);
                EXPECT_EQ(s.days, (std::vector<std::int32_t>{2, 0, 0, 0, 0}));
                ++claimed;
            } else {
                EXPECT_EQ(s.collected, 0);
                EXPECT_EQ(s.coins, kBalance);
                EXPECT_EQ(s.days, kUnclaimed);
            }
        });
    // Kills land both before and after claims, or they did not move through the round.
    EXPECT_GT(claimed, 0);
    EXPECT_LT(claimed, kRuns);
}

}  // namespace
