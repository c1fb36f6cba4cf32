// The garage and its purchase pop-up on the real menu scene, played with the
// pointer: a saved record that names no bike, a purchase with exactly the
// price in a scene with no achievement hook, press and release picked apart
// in the pop-up (which has no Escape), and the garage's load-time limits.
// Browsing, a refused purchase, NO then YES and play are scenario scripts
// (tests/scenarios/garage_*.scn).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "menus/BIKESelection.h"
#include "menus/MainController.h"
#include "menus/PrefsArrayCodec.h"
#include "menus/SavedKeys.h"
#include "menus/buyPopUP.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "services/AchivementUnlockCS.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

class Garage : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::install(nullptr);
        BIKESelection::BIKEIndex = 0;
        MainController::selectedBike = {"1", "0", "0", "0", "0"};
    }
    void TearDown() override {
        BIKESelection::BIKEIndex = 0;
        MainController::selectedBike = {"1", "0", "0", "0", "0"};
    }

    void open() {
        ASSERT_TRUE(tw.loadScene("MainMenu")) << tw.lastError();
        tw.frames(2);
    }
    ScriptedInput& input() { return *Input::of(tw.world()).scripted(); }
    void point(const std::string& path, bool down) {
        double x = 0, y = 0;
        ASSERT_TRUE(screenPointOf(tw.world(), *tw.find(path), x, y)) << path;
        if (down) input().pointerDown(x, y);
        else input().pointerUp(x, y);
        tw.frame();
    }
    void click(const std::string& path) {
        point(path, true);
        point(path, false);
    }
    std::string text(const std::string& path) { return tw.get<Text3D>(path)->text; }
    bool shown(const std::string& path) { return tw.find(path)->activeInHierarchy(); }
    int modelsShown() {
        int n = 0;
        for (int i = 0; i < BIKESelection::kBikeCount; ++i) n += shown("/Stage/Turntable/ShowBike" + std::to_string(i));
        return n;
    }

    test::TestWorld tw;
};

TEST_F(Garage, ARecordThatNamesNoBikeShowsBikeZeroWithOneErrorLine) {
    SavedKeys::gameData.set(1);
    PrefsArrayCodec::SetStringArray(SavedKeys::SelectedBike.name, std::vector<std::string>(5, "0"));
    BIKESelection::BIKEIndex = 3;  // left from an earlier visit
    Log::clear();
    open();
    EXPECT_EQ(BIKESelection::BIKEIndex, 0);
    EXPECT_TRUE(shown("/Stage/Turntable/ShowBike0"));
    EXPECT_EQ(modelsShown(), 1);
    EXPECT_EQ(text("/UI/Garage/Labels/BikeName"), "Rodari Hunter");
    EXPECT_TRUE(shown("/UI/Garage/play"));
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_TRUE(Log::contains("names no bike"));
}

// The menu scene has no achievement hook: the purchase skips it and the
// garage still shows the bike as owned at once.
TEST_F(Garage, ExactlyThePriceBuysTheBikeAndLeavesNothing) {
    SavedKeys::InnitialCoins.set(0);
    SavedKeys::TotalCoins.set(1500);
    open();
    ASSERT_FALSE(AchivementUnlockCS::Instance);
    click("/UI/Garage/next");
    click("/UI/Garage/buyBIKE");
    tw.frame();
    ASSERT_TRUE(shown("/UI/BuyPopUp"));
    EXPECT_EQ(text("/UI/BuyPopUp/Look/Cost"), " 1500");
    click("/UI/BuyPopUp/YES");
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 0);
    EXPECT_EQ(SavedKeys::isBIKE1Purchased.get(), 1);
    EXPECT_EQ(text("/UI/CoinBalance/CoinText"), "0");
    EXPECT_TRUE(SoundController::Static->source(SoundController::SFX_Sounds::PurchaseSucess)->isPlaying());
    EXPECT_FALSE(shown("/UI/BuyPopUp"));
    EXPECT_EQ(text("/UI/Garage/Labels/BikePrice"), "Owned");
    EXPECT_TRUE(shown("/UI/Garage/play"));
    EXPECT_FALSE(shown("/UI/Garage/buyBIKE"));
    EXPECT_EQ(MainController::selectedBike[1], "0");  // buying does not select
}

// The pop-up polls release before press, picks each on its own, and has no back action.
TEST_F(Garage, InThePopUpAPressOnNoReleasedOverYesBuysAndEscapeDoesNothing) {
    SavedKeys::InnitialCoins.set(0);
    SavedKeys::TotalCoins.set(4000);
    open();
    click("/UI/Garage/previous");  // bike 4, 12000: too dear
    click("/UI/Garage/buyBIKE");
    tw.frame();
    EXPECT_FALSE(shown("/UI/BuyPopUp"));
    EXPECT_TRUE(shown("/UI/Garage"));
    click("/UI/Garage/previous");  // bike 3, 6000: too dear
    click("/UI/Garage/previous");  // bike 2, 3000
    click("/UI/Garage/buyBIKE");
    tw.frame();
    ASSERT_TRUE(shown("/UI/BuyPopUp"));
    input().keyDown("Escape");
    tw.frame();
    input().keyUp("Escape");
    tw.frame();
    EXPECT_TRUE(shown("/UI/BuyPopUp"));
    point("/UI/BuyPopUp/NO", true);
    point("/UI/BuyPopUp/YES", false);
    EXPECT_EQ(SavedKeys::isBIKE2Purchased.get(), 1);
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 1000);
    EXPECT_TRUE(shown("/UI/Garage"));
}

TEST(GarageContent, TheBikesAndPricesOutsideTheGaragesLimitsAreContentFaults) {
    struct Case {
        const char* field;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"BIKEMeshObjs", nlohmann::json::array({"/Stage/Turntable/ShowBike0", "/Stage/Turntable/ShowBike1",
                                                "/Stage/Turntable/ShowBike2", "/Stage/Turntable/ShowBike3"})},
        {"bikeCosts", nlohmann::json::array({0, 1500, 3000, 6000, 12000, 24000})},
        {"bikeCosts", nlohmann::json::array({0, 1500, 0, 6000, 12000})},
        {"bikeCosts", nlohmann::json::array({0, 1500, 3000, 6000, 1000001})},
        {"buttonRenders", nlohmann::json::array({"./next", "./previous", "./play", "./buyBIKE"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        test::TestWorld tw;
        std::ifstream in(tw->scenes().contentDir() + "/scenes/MainMenu.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& root : scene["objects"])
            if (root.value("name", "") == "UI")
                for (auto& child : root["children"])
                    if (child.value("name", "") == "Garage") child["behaviours"][0][c.field] = c.value;
        EXPECT_FALSE(tw.loadText(scene.dump(), "MainMenu"));
        EXPECT_NE(tw.lastError().find(c.field), std::string::npos) << tw.lastError();
    }
}

}  // namespace
