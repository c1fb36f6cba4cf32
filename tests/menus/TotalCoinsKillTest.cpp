// The starting grant under SIGKILL: a child process keeps starting fresh
// installations (every key deleted, then a scene with a wallet loaded, which
// grants the 1000 coins) in the real preferences file, and is killed at a
// point that moves through the whole cycle from one run to the next. The file
// must then hold the mark and the coins together, or neither.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/KillRounds.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zel::Prefs;

// No text: the grant is what is killed, and the child starts faster without a font.
constexpr const char* kScene = R"({"objects": [{"name": "Wallet", "behaviours": [{"class": "TotalCoins"}]}]})";

// The child: fresh installations in a loop, one byte on the pipe after each.
[[noreturn]] void installAgainAndAgain(const std::filesystem::path& dir, int fd) {
    Prefs::install(zel::SqlitePrefsStore::open(dir));
    zel::test::TestWorld world;
    for (;;) {
        Prefs::deleteAll();
        if (!world.loadText(kScene)) _exit(2);
        zel::test::roundDone(fd);
    }
}

TEST(TotalCoinsKillTest, AGrantKilledAnywhereLeavesTheMarkAndTheCoinsTogetherOrNeither) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    constexpr int kRuns = 40;
    int granted = 0;
    zel::test::killThroughTheRound(
        kRuns, [&](int fd) { installAgainAndAgain(dir.path(), fd); },
        [&] {
            const zel::test::PrefsFileOpen prefs(dir.path());
            const bool marked = Prefs::hasKey("InnitialCoins");
            if (marked) {
                EXPECT_EQ(Prefs::getInt("TotalCoins", -1), 1000);
                ++granted;
            } else {
                EXPECT_FALSE(Prefs::hasKey("TotalCoins"));
            }
        });
    // Kills land both before and after grants; neither outcome may be missing
    // entirely, or the kills did not move through the cycle.
    EXPECT_GT(granted, 0);
    EXPECT_LT(granted, kRuns);
}

}  // namespace
