// The power-up shop on the real menu scene, headless, clicked as a player
// would: a damaged magnet level, a menu without its wallet or sound, the
// frame a full stock skips, and the magnet level bought here timing the
// next run's magnet.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "menus/BIKESelection.h"
#include "menus/PurchaseItems.h"
#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"
#include "ride/GamePlayController.h"
#include "ride/coinControl.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

namespace {

using zel::Vec3;

class Shop : public ::testing::Test {
protected:
    // The menu scene on a fresh store with these coins, the shop opened from the garage.
    void open(int coins, int magnetCount = 0, int nitro = 0) {
        zel::Prefs::install(nullptr);
        SavedKeys::InnitialCoins.set(0);
        SavedKeys::TotalCoins.set(coins);
        SavedKeys::MagnetCount.set(magnetCount);
        SavedKeys::NitrousCount.set(nitro);
        ASSERT_TRUE(tw.loadScene("MainMenu")) << tw.lastError();
        tw.frames(2);
        click("/UI/Garage/Store");
        tw.frame();  // the shop's first-active set-up
        ASSERT_TRUE(tw.find("/UI/StoreMenu")->activeInHierarchy());
    }
    zel::ScriptedInput& input() { return *zel::Input::of(tw.world()).scripted(); }
    void at(const char* path, double& x, double& y) {
        ASSERT_TRUE(zel::screenPointOf(tw.world(), *tw.find(path), x, y)) << path;
    }
    void click(const char* path) {
        double x = 0, y = 0;
        at(path, x, y);
        input().pointerDown(x, y);
        tw.frame();
        input().pointerUp(x, y);
        tw.frame();
    }
    std::string text(const char* path) { return tw.get<zel::Text3D>(path)->text; }
    bool shown(const char* path) { return tw.find(path)->activeInHierarchy(); }
    int marksShown() {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += shown(("/UI/StoreMenu/Magnet/MagnetPower" + std::to_string(i)).c_str());
        return n;
    }

    zel::test::TestWorld tw;
};

// A level outside 0-4 is held in range once (one error line) and sold from
// there: a negative one takes the first level's price and raises the level,
// one above the top sells nothing.
struct StoredLevel {
    const char* name;
    int saved;
    int shownLevel;
    const char* label;
    int levelAfterBuy;
    int coinsAfterBuy;
};

void PrintTo(const StoredLevel& c, std::ostream* os) { *os << c.name << " (" << c.saved << ")"; }

class StoredMagnetLevel : public Shop, public ::testing::WithParamInterface<StoredLevel> {};

TEST_P(StoredMagnetLevel, IsHeldInRangeWithOneErrorAndSoldFromThere) {
    const StoredLevel c = GetParam();
    zel::Log::clear();
    open(5000, c.saved);
    EXPECT_EQ(zel::Log::errorCount(), 1u);
    EXPECT_TRUE(tw.logged("MagnetCount " + std::to_string(c.saved) + " is outside 0-4"));
    EXPECT_EQ(SavedKeys::MagnetCount.get(), c.shownLevel);
    EXPECT_EQ(text("/UI/StoreMenu/Magnet/MagnetPrice"), c.label);
    EXPECT_EQ(marksShown(), c.shownLevel);

    click("/UI/StoreMenu/BuyMagnet");
    EXPECT_EQ(SavedKeys::MagnetCount.get(), c.levelAfterBuy);
    EXPECT_EQ(SavedKeys::TotalCoins.get(), c.coinsAfterBuy);
    EXPECT_EQ(marksShown(), c.levelAfterBuy);
    EXPECT_EQ(zel::Log::errorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(OutsideTheTable, StoredMagnetLevel,
                         ::testing::Values(StoredLevel{"Negative", -3, 0, "500", 1, 4500},
                                           StoredLevel{"AboveTheTop", 9, 4, "FULL", 4, 5000}),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a wallet or a sound controller the purchases still land in the store.
TEST_F(Shop, WithoutWalletOrSoundPurchasesStillLandInTheStore) {
    open(2000);
    tw->destroy(*TotalCoins::staticInstance.get());
    tw->destroy(SoundController::Static->gameObject());
    tw.frame();
    ASSERT_FALSE(TotalCoins::staticInstance);
    ASSERT_FALSE(SoundController::Static);

    click("/UI/StoreMenu/BuyNitrous");
    click("/UI/StoreMenu/BuyMagnet");
    EXPECT_EQ(SavedKeys::NitrousCount.get(), 1);
    EXPECT_EQ(SavedKeys::MagnetCount.get(), 1);
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 2000 - 150 - 500);
    EXPECT_EQ(text("/UI/StoreMenu/Nitro/NitroCount"), "1");
}

// A release on "BuyNitrous" at a full stock ends the frame's handling: Escape
// going up in the same frame does not close the shop. Below the cap it does.
TEST_F(Shop, AFullStockSkipsTheRestOfTheFrame) {
    struct Case {
        int stock;
        bool shopStaysOpen;
        int stockAfter;
    };
    for (const Case c : {Case{100, true, 100}, Case{250, true, 250}, Case{99, false, 100}}) {
        SCOPED_TRACE("stock " + std::to_string(c.stock));
        open(1000, 0, c.stock);
        double x = 0, y = 0;
        at("/UI/StoreMenu/BuyNitrous", x, y);
        input().pointerDown(x, y);
        tw.frame();
        input().keyDown("Escape");
        tw.frame();
        input().pointerUp(x, y);
        input().keyUp("Escape");
        tw.frame();
        EXPECT_EQ(shown("/UI/StoreMenu"), c.shopStaysOpen);
        EXPECT_EQ(SavedKeys::NitrousCount.get(), c.stockAfter);
    }
}

// The level bought here is the next run's: the magnet lasts 3 s plus the level.
class MagnetInTheRun : public Shop, public ::testing::WithParamInterface<int> {};

TEST_P(MagnetInTheRun, LastsThreeSecondsPlusTheLevelBought) {
    const int level = GetParam();
    open(5000);
    for (int i = 0; i < level; ++i) click("/UI/StoreMenu/BuyMagnet");
    ASSERT_EQ(SavedKeys::MagnetCount.get(), level);

    SavedKeys::tiltPlayTimes.set(3);
    BIKESelection::BIKEIndex = 0;
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    tw.frames(2);
    zel::GameObject* bike = tw.get<GamePlayController>("/GameController")->playerObj.get();
    ASSERT_NE(bike, nullptr);
    const Vec3 p = bike->transform().position();
    zel::GameObject* tpl = tw.find("/Templates/Magnet");
    const Vec3 ahead{p.x, 5, p.z + 30};
    const zel::Quat r = tpl->transform().rotation();
    tw->instantiate(*tpl, &ahead, &r);
    for (int i = 0; i < 180 && !coinControl::isONMagetPower; ++i) tw.frame();
    ASSERT_TRUE(coinControl::isONMagetPower);
    const double on = tw->clock().time();
    for (int i = 0; i < 600 && coinControl::isONMagetPower; ++i) tw.frame();
    EXPECT_NEAR(tw->clock().time() - on, 3.0 + level, 0.05);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLastLevel, MagnetInTheRun, ::testing::Values(1, 4));

}  // namespace
