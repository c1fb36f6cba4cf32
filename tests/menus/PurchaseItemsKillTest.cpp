// A shop purchase under SIGKILL, in the real menu scene on the real
// preferences file. First a child that kills itself the moment the new nitro
// stock reaches the store, before the coins are taken: the next start must
// find neither. Then a child that keeps buying one unit (each round puts the
// coins and the stock back in one transaction and releases on "BuyNitrous"),
// killed at a point that moves through the whole round from one run to the
// next: the next start must find the old stock and balance, or one unit more
// and the price less, never one without the other.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
constexpr int kStock = 40;
constexpr int kPrice = 150;

// The coins and the stock back, together; then one unit bought.
void buyOneUnit(zel::test::TestWorld& world) {
    {
        Prefs::Transaction tx;
        SavedKeys::TotalCoins.set(kBalance);
        SavedKeys::NitrousCount.set(kStock);
        if (!tx.commit()) _exit(5);
    }
    zel::test::clickAt(world, "/UI/StoreMenu/BuyNitrous");
}

// The menu scene with the shop open.
void openShop(zel::test::TestWorld& world) {
    SavedKeys::InnitialCoins.set(0);
    if (!world.loadScene("MainMenu")) _exit(2);
    world.frames(2);
    zel::test::clickAt(world, "/UI/Garage/Store");
    world.frame();
    if (!world.find("/UI/StoreMenu")->activeInHierarchy()) _exit(6);
}

[[noreturn]] void buyAgainAndAgain(const std::filesystem::path& dir, int fd) {
    Prefs::install(zel::SqlitePrefsStore::open(dir));
    zel::test::TestWorld world;
    openShop(world);
    for (;;) {
        buyOneUnit(world);
        zel::test::roundDone(fd);
    }
}

TEST(PurchaseItemsKillTest, AKillAsTheStockReachesTheStoreLeavesTheStockAndTheCoins) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto status = zel::test::runInAChild([&] {
        Prefs::install(zel::SqlitePrefsStore::open(dir.path()));
        zel::test::TestWorld world;
        openShop(world);
        {
            Prefs::Transaction tx;
            SavedKeys::TotalCoins.set(kBalance);
            SavedKeys::NitrousCount.set(kStock);
            if (!tx.commit()) _exit(5);
        }
        Prefs::install(std::make_unique<zel::test::KilledAtTheStore>(zel::SqlitePrefsStore::open(dir.path()),
                                                                     std::string(SavedKeys::NitrousCount.name)));
        zel::test::clickAt(world, "/UI/StoreMenu/BuyNitrous");
        // it ends by itself only if the purchase never handed the stock over
    });
    ASSERT_TRUE(status) << "the fork failed";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "the child ended by itself, status " << *status;
    const zel::test::PrefsFileOpen prefs(dir.path());
    EXPECT_EQ(Prefs::getInt("NitrousCount", -1), kStock);
    EXPECT_EQ(Prefs::getInt("TotalCoins", -1), kBalance);
}

TEST(PurchaseItemsKillTest, APurchaseKilledAnywhereGrantsAndPaysTogether) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    constexpr int kRuns = 12;
    int bought = 0;
    zel::test::killThroughTheRound(
        kRuns, [&](int fd) { buyAgainAndAgain(dir.path(), fd); },
        [&] {
            const zel::test::PrefsFileOpen prefs(dir.path());
            const int coins = Prefs::getInt("TotalCoins", -1);
            const int stock = Prefs::getInt("NitrousCount", -1);
            if (stock == kStock + 1) {
                EXPECT_EQ(coins, kBalance - kPrice);
                ++bought;
            } else {
                EXPECT_EQ(stock, kStock);
                EXPECT_EQ(coins, kBalance);
            }
        });
    // Kills land both before and after purchases, or they did not move through the round.
    EXPECT_GT(bought, 0);
    EXPECT_LT(bought, kRuns);
}

}  // namespace
