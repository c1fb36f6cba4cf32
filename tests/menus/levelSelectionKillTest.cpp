// An unlock under SIGKILL, in the real menu scene on the real preferences
// file: a child opens the desert's unlock pop-up and answers YES on a store
// that kills the process the moment the unlock key, or the lowered balance,
// is handed to it. Each key is written inside the unlock's transaction, so
// the next start finds the location locked and the coins all there: nothing
// paid without the unlock, no unlock without the pay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/KillRounds.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zel::Prefs;

constexpr int kBalance = 10000;

class levelSelectionKillTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(levelSelectionKillTest, AKillInsideTheUnlockLeavesItLockedAndTheCoinsThere) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto status = zel::test::runInAChild([&] {
        Prefs::install(zel::SqlitePrefsStore::open(dir.path()));
        SavedKeys::InnitialCoins.set(0);
        SavedKeys::TotalCoins.set(kBalance);
        zel::test::TestWorld world;
        if (!world.loadScene("MainMenu")) _exit(2);
        world.frames(2);
        zel::test::clickAt(world, "/UI/Garage/play");
        zel::test::clickAt(world, "/UI/LocationMenu/LockedDesertCity/BUY_DesertCity");
        Prefs::install(std::make_unique<zel::test::KilledAtTheStore>(zel::SqlitePrefsStore::open(dir.path()),
                                                                     std::string(GetParam())));
        zel::test::clickAt(world, "/UI/BuyDesertCity/YES");
        // it ends by itself only if the unlock never handed the key over
    });
    ASSERT_TRUE(status) << "the fork failed";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "the child ended by itself, status " << *status;
    const zel::test::PrefsFileOpen prefs(dir.path());
    EXPECT_EQ(Prefs::getInt("DesertUnlocked", -1), 0);
    EXPECT_EQ(Prefs::getInt("TotalCoins", -1), kBalance);
}

INSTANTIATE_TEST_SUITE_P(AtEitherKey, levelSelectionKillTest,
                         ::testing::Values(SavedKeys::DesertUnlocked.name, SavedKeys::TotalCoins.name));

}  // namespace
