// A bike purchase under SIGKILL, in the real menu scene on the real
// preferences file. First a child that kills itself the moment the ownership
// key reaches the file, before the coins are taken: the next start must find
// neither. Then a child that keeps buying bike 1 (each round puts the coins
// back and the bike up for sale again in one transaction, opens the pop-up
// and answers YES), killed at a point that moves through the whole round from
// one run to the next. The next start must find the old balance and no bike,
// or the bike and the balance less the price: never coins taken for nothing,
// a bike for free, or the price taken twice.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "menus/BIKESelection.h"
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
constexpr int kPrice = 1500;  // bike 1 in the menu scene

// Coins back and the bike for sale again, together; then the pop-up opened
// on bike 1 and YES.
void buyBikeOne(zel::test::TestWorld& world) {
    {
        Prefs::Transaction tx;
        SavedKeys::TotalCoins.set(kBalance);
        SavedKeys::isBIKE1Purchased.set(0);
        if (!tx.commit()) _exit(5);
    }
    TotalCoins::staticInstance->UpdateCoins();
    BIKESelection::BIKEIndex = 1;
    world.find("/UI/Garage")->get<BIKESelection>()->purchaseBIKEs();
    world.frame();
    zel::test::clickAt(world, "/UI/BuyPopUp/YES");
}

void openMenu(zel::test::TestWorld& world) {
    SavedKeys::InnitialCoins.set(0);
    if (!world.loadScene("MainMenu")) _exit(2);
    world.frames(2);
}

// The child: purchases in a loop, one byte on the pipe after each.
[[noreturn]] void buyAgainAndAgain(const std::filesystem::path& dir, int fd) {
    Prefs::install(zel::SqlitePrefsStore::open(dir));
    zel::test::TestWorld world;
    openMenu(world);
    for (;;) {
        buyBikeOne(world);
        zel::test::roundDone(fd);
    }
}

TEST(buyPopUPKillTest, AKillAsTheKeyReachesTheFileLeavesTheBikeForSaleAndTheCoins) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto status = zel::test::runInAChild([&] {
        Prefs::install(zel::SqlitePrefsStore::open(dir.path()));
        zel::test::TestWorld world;
        openMenu(world);
        Prefs::install(std::make_unique<zel::test::KilledAtTheStore>(
            zel::SqlitePrefsStore::open(dir.path()), [](std::string_view key, const zel::PrefValue& value) {
                // the bike's ownership key, set to owned
                return key == SavedKeys::isBIKE1Purchased.name && std::get_if<int>(&value) && std::get<int>(value) == 1;
            }));
        buyBikeOne(world);
        // it ends by itself only if the purchase never handed the key over
    });
    ASSERT_TRUE(status) << "the fork failed";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "the child ended by itself, status " << *status;
    const zel::test::PrefsFileOpen prefs(dir.path());
    EXPECT_EQ(Prefs::getInt("isBIKE1Purchased", 0), 0);
    EXPECT_EQ(Prefs::getInt("TotalCoins", -1), kBalance);
}

TEST(buyPopUPKillTest, APurchaseKilledAnywhereLosesNothingAndPaysNothingTwice) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    constexpr int kRuns = 12;
    int bought = 0;
    zel::test::killThroughTheRound(
        kRuns, [&](int fd) { buyAgainAndAgain(dir.path(), fd); },
        [&] {
            const zel::test::PrefsFileOpen prefs(dir.path());
            const int coins = Prefs::getInt("TotalCoins", -1);
            if (Prefs::getInt("isBIKE1Purchased", 0) == 1) {
                EXPECT_EQ(coins, kBalance - kPrice);
                ++bought;
            } else {
                EXPECT_EQ(coins, kBalance);
            }
        });
    // Kills land both before and after purchases; neither outcome may be
    // missing entirely, or the kills did not move through the round.
    EXPECT_GT(bought, 0);
    EXPECT_LT(bought, kRuns);
}

}  // namespace
