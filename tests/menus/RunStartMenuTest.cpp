// The menu pointer picking on the real menu scene (its stand-in location
// menu): the click and the pressed look, a drag that cancels the release, a
// menu shown during a frame ignoring that frame's release, and the content
// check of a button's texture pair.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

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
    GameObject* button() { return tw.find("/UI/LocationMenu/SeaCity"); }
    std::string face() { return button()->get<MeshRenderer>()->material(0).mainTexture->name(); }
    bool clicked() { return SoundController::Static->source(SoundController::SFX_Sounds::clickSound)->isPlaying(); }
    bool picked() { return levelSelection::levelName == "SeaCity" && tw.find("/UI/Loading")->activeInHierarchy(); }

    test::TestWorld tw;
    double x = 0, y = 0;
};

TEST_F(LocationMenu, APressClicksAndLooksPressedAndItsReleasePicksTheLocation) {
    input().pointerDown(x, y);
    tw.frame();
    EXPECT_TRUE(clicked());
    EXPECT_EQ(face(), "ui.seaCity:pressed");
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
    EXPECT_EQ(face(), "ui.seaCity");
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

TEST(LocationMenuContent, AButtonWhoseTexturePairIsBrokenIsAContentFault) {
    for (const nlohmann::json& pair : {nlohmann::json{"ui.seaCity", "ui.nothing"}, nlohmann::json{"ui.seaCity"}}) {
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
