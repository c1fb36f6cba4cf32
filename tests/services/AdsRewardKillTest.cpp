// A rewarded credit under SIGKILL: a child keeps earning rewards through the
// ad manager (the reward event, then its credit 0.1 s later) in the real
// preferences file and is killed at a point that moves through the round.
// Every reward acknowledged before the kill must be in the balance, none
// counted twice or in part, and a game started afterwards pays nothing more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/sdk/Ads.h"
#include "services/AdsManager.h"
#include "support/KillRounds.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zel::Prefs;

constexpr const char* kScene = R"({"objects": [
    {"name": "AdsManager", "behaviours": [{"class": "AdsManager"}]},
    {"name": "Wallet", "behaviours": [{"class": "TotalCoins"}]}
]})";
constexpr int kReward = 50;
constexpr int kStart = 1000;  // the starting grant of a fresh installation

// The child: one reward credited per round, then one byte appended to the
// acknowledgements file and one on the pipe.
[[noreturn]] void earnAgainAndAgain(const std::filesystem::path& dir, const std::filesystem::path& acks, int fd) {
    const int ackFd = open(acks.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (ackFd < 0) _exit(2);
    Prefs::install(zel::SqlitePrefsStore::open(dir));
    Prefs::deleteAll();
    zel::test::TestWorld world;
    if (!world.loadText(kScene)) _exit(2);
    world.frame();
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) _exit(2);
    for (;;) {
        ads->HandleUserEarnedReward(zel::AdReward{"coins", kReward});
        world.advance(0.12);
        while (!zel::Device::popups().empty()) zel::Device::answerPopup(zel::Device::popups().front().id, true);
        const char done = 1;
        if (write(ackFd, &done, 1) != 1 || write(fd, &done, 1) != 1) _exit(3);
    }
}

TEST(AdsRewardKillTest, ARewardKilledAnywhereIsPaidOnceOrNotAtAllAndNothingAcknowledgedIsLost) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    constexpr int kRuns = 30;
    int inFlightPaid = 0;
    const std::filesystem::path acks = dir.path() / "acks";
    zel::test::killThroughTheRound(
        kRuns, [&](int fd) { earnAgainAndAgain(dir.path(), acks, fd); },
        [&] {
            const zel::test::PrefsFileOpen prefs(dir.path());
            const int balance = Prefs::getInt("TotalCoins", -1);
            // Every acknowledged reward is in; the one in flight landed whole or not at all.
            const auto acked = static_cast<int>(std::filesystem::file_size(acks));
            EXPECT_GE(acked, 2);
            EXPECT_EQ((balance - kStart) % kReward, 0) << "balance " << balance;
            const int paid = (balance - kStart) / kReward;
            EXPECT_GE(paid, acked);
            EXPECT_LE(paid, acked + 1);
            inFlightPaid += paid == acked + 1;
            {
                // A game started on the file pays nothing of its own.
                zel::test::TestWorld world;
                ASSERT_TRUE(world.loadText(kScene));
                world.advance(1.0);
                EXPECT_EQ(Prefs::getInt("TotalCoins", -1), balance);
            }
        });
    // Some kills must have landed between a credit and its acknowledgement
    // (most do: the store's commit is most of a round).
    EXPECT_GT(inFlightPaid, 0);
}

}  // namespace
