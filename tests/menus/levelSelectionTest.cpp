// The location menu on the real menu scene: the menu pointer picking (the
// click and the pressed look, a drag that cancels the release, a menu shown
// during a frame ignoring that frame's release, the content check of a
// button's texture pair), and the unlocks' guards: a locked location or a
// paid unlock is never acted on whatever the overlays show, and a missing
// menu, wallet or sound controller is skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "menus/levelSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

class LocationMenu : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::install(nullptr);
        levelSelection::levelName.clear();
        ASSERT_TRUE(tw.loadScene("MainMenu")) << tw.lastError();
        tw.frames(2);
        // The scene opens on the garage; its play shows the location panel.
        ASSERT_TRUE(screenPointOf(tw.world(), *tw.find("/UI/Garage/play"), x, y));
        input().pointerDown(x, y);
        tw.frame();
        input().pointerUp(x, y);
        tw.frames(2);
        ASSERT_TRUE(menu()->activeInHierarchy());
        ASSERT_TRUE(screenPointOf(tw.world(), *button(), x, y));
    }
    void TearDown() override { levelSelection::levelName.clear(); }

    ScriptedInput& input() { return *Input::of(tw.world()).scripted(); }
    GameObject* menu() { return tw.find("/UI/LocationMenu"); }
    GameObject* button() { return tw.find("/UI/LocationMenu/SeaCityCard/SeaCity"); }
    std::string face() { return button()->get<MeshRenderer>()->material(0).mainTexture->name(); }
    bool clicked() { return SoundController::Static->source(SoundController::SFX_Sounds::clickSound)->isPlaying(); }
    bool picked() { return levelSelection::levelName == "SeaCity" && tw.find("/UI/Loading")->activeInHierarchy(); }
    void click(const std::string& path) {
        double px = 0, py = 0;
        GameObject* b = tw.find(path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(screenPointOf(tw.world(), *b, px, py)) << path;
        input().pointerDown(px, py);
        tw.frame();
        input().pointerUp(px, py);
        tw.frame();
    }
    bool shown(const std::string& path) {
        GameObject* o = tw.find(path);
        return o && o->activeInHierarchy();
    }
    void setBalance(int coins) {
        SavedKeys::TotalCoins.set(coins);
        TotalCoins::staticInstance->UpdateCoins();
    }

    test::TestWorld tw;
    double x = 0, y = 0;
};

TEST_F(LocationMenu, APressClicksAndLooksPressedAndItsReleasePicksTheLocation) {
    input().pointerDown(x, y);
    tw.frame();
    EXPECT_TRUE(clicked());
    EXPECT_EQ(face(), "location.frame:pressed");
    input().pointerUp(x, y);
    tw.frame();
    EXPECT_TRUE(picked());
    EXPECT_FALSE(menu()->activeSelf());
}

TEST_F(LocationMenu, AReleaseThatEndsADragDoesNothingButTheLookComesBack) {
    input().pointerDown(x, y);
    tw.frame();
    input().pointerMove(x + 60, y);
    tw.frame();
    input().pointerMove(x, y);
    input().pointerUp(x, y);
    tw.frame();
    EXPECT_FALSE(picked());
    EXPECT_EQ(face(), "location.frame");
    EXPECT_TRUE(menu()->activeSelf());
}

// Shown at the start of a frame (a post, as a worker's answer arrives), the
// menu leaves that frame's release alone; the next one is its own.
TEST_F(LocationMenu, AMenuShownDuringAFrameIgnoresThatFramesRelease) {
    menu()->setActive(false);
    tw.frame();
    input().pointerDown(x, y);
    tw.frame();
    tw->post([this] { menu()->setActive(true); });
    input().pointerUp(x, y);
    tw.frame();
    EXPECT_FALSE(picked());
    input().pointerDown(x, y);
    tw.frame();
    input().pointerUp(x, y);
    tw.frame();
    EXPECT_TRUE(picked());
}

// With its lock overlay out of the way, a locked location's own button is
// still refused; an unlocked one's unlock button is refused as well.
TEST_F(LocationMenu, TheKeysNotTheOverlaysDecideWhatAReleaseDoes) {
    setBalance(100000);
    tw.find("/UI/LocationMenu/LockedDesertCity")->setActive(false);
    click("/UI/LocationMenu/DesertCityCard/DesertCity");
    EXPECT_TRUE(levelSelection::levelName.empty());
    EXPECT_TRUE(menu()->activeSelf());

    SavedKeys::NightCityUnlocked.set(1);
    click("/UI/LocationMenu/LockedNightCity/BUY_NightCity");
    EXPECT_FALSE(shown("/UI/BuyNightCity"));
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 100000);
    EXPECT_TRUE(menu()->activeSelf());
}

// A YES with no location menu to read the price from buys nothing; with no
// sound controller and no achievements the unlock still lands; with no
// wallet the unlock button opens nothing.
TEST_F(LocationMenu, MissingPartsAreSkipped) {
    setBalance(10000);
    click("/UI/LocationMenu/LockedDesertCity/BUY_DesertCity");
    ASSERT_TRUE(shown("/UI/BuyDesertCity"));
    const Ref<levelSelection> kept = levelSelection::Instance;
    levelSelection::Instance = {};
    click("/UI/BuyDesertCity/YES");
    levelSelection::Instance = kept;
    EXPECT_EQ(SavedKeys::DesertUnlocked.get(), 0);
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 10000);
    EXPECT_TRUE(menu()->activeSelf());

    SoundController::Static = {};
    click("/UI/LocationMenu/LockedDesertCity/BUY_DesertCity");
    click("/UI/BuyDesertCity/YES");
    EXPECT_EQ(SavedKeys::DesertUnlocked.get(), 1);
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 7500);
    EXPECT_FALSE(shown("/UI/LocationMenu/LockedDesertCity"));

    TotalCoins::staticInstance = {};
    click("/UI/LocationMenu/LockedNightCity/BUY_NightCity");
    EXPECT_FALSE(shown("/UI/BuyNightCity"));
    EXPECT_TRUE(menu()->activeSelf());
}

TEST(LocationMenuContent, AButtonWhoseTexturePairIsBrokenIsAContentFault) {
    for (const nlohmann::json& pair :
         {nlohmann::json{"location.frame", "ui.nothing"}, nlohmann::json{"location.frame"}}) {
        SCOPED_TRACE(pair.dump());
        test::TestWorld tw;
        std::ifstream in(tw->scenes().contentDir() + "/scenes/MainMenu.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& root : scene["objects"])
            if (root.value("name", "") == "UI")
                for (auto& child : root["children"])
                    if (child.value("name", "") == "LocationMenu") child["behaviours"][0]["levelTexture"] = pair;
        EXPECT_FALSE(tw.loadText(scene.dump(), "MainMenu"));
        EXPECT_NE(tw.lastError().find("seaCityRender"), std::string::npos) << tw.lastError();
    }
}

}  // namespace
