// The title menu on the real title scene: the release picks on its own (a
// drag cancels it, a release elsewhere acts there), the quit confirmation
// shown by a release ignores that release, the coin grant, the sign-in image,
// the keys' focus, and a title whose panels and services are all missing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

class Title : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::install(nullptr);
        ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
        tw.frames(2);
    }

    ScriptedInput& input() { return *Input::of(tw.world()).scripted(); }
    GameObject* obj(const std::string& path) { return tw.find("/UI/" + path); }
    bool shown(const std::string& path) { return obj(path)->activeInHierarchy(); }
    std::string face(const std::string& path) {
        return obj(path)->get<MeshRenderer>()->material(0).mainTexture->name();
    }
    void at(const std::string& path, double& x, double& y) { ASSERT_TRUE(screenPointOf(tw.world(), *obj(path), x, y)); }
    void down(const std::string& path) {
        double x = 0, y = 0;
        at(path, x, y);
        input().pointerDown(x, y);
        tw.frame();
    }
    void up(const std::string& path) {
        double x = 0, y = 0;
        at(path, x, y);
        input().pointerUp(x, y);
        tw.frame();
    }
    void click(const std::string& path) {
        down(path);
        up(path);
    }
    void key(const char* name) {
        input().keyDown(name);
        tw.frame();
        input().keyUp(name);
        tw.frame();
    }
    bool playStarted() { return tw->scenes().loadPending() || tw->scenes().activeName() == "MainMenu"; }

    test::TestWorld tw;
};

TEST_F(Title, PlayShowsTheLoadingCoverAndLoadsTheMenuScene) {
    click("TitleMenu/Play");
    EXPECT_EQ(tw->scenes().activeName(), "MainMenu");
}

TEST_F(Title, ADraggedPlayDoesNotStartAndLooksNormalAgain) {
    double x = 0, y = 0;
    at("TitleMenu/Play", x, y);
    input().pointerDown(x, y);
    tw.frame();
    EXPECT_EQ(face("TitleMenu/Play"), "title.play:pressed");
    input().pointerMove(x + 80, y);
    tw.frame();
    input().pointerUp(x + 80, y);
    tw.frame();
    EXPECT_FALSE(playStarted());
    EXPECT_EQ(face("TitleMenu/Play"), "title.play");
}

TEST_F(Title, PressingSettingsAndReleasingOverPlayStartsTheGame) {
    down("TitleMenu/Settings");
    EXPECT_EQ(face("TitleMenu/Settings"), "title.settings:pressed");
    up("TitleMenu/Play");
    EXPECT_TRUE(playStarted());
}

// YES moved under the Quit button: the release that opens the confirmation
// is over YES, and must not quit; the next click there does. The second
// opening is the one at stake: a panel that has run before takes its frame
// step in the very frame it is shown again.
TEST_F(Title, TheReleaseThatOpensTheQuitConfirmationDoesNotLandOnYes) {
    click("TitleMenu/Quit");
    click("QuitMenu/NO");
    ASSERT_TRUE(shown("TitleMenu"));
    obj("QuitMenu/YES")->transform().setPosition(obj("TitleMenu/Quit")->transform().position());
    click("TitleMenu/Quit");
    EXPECT_TRUE(shown("QuitMenu"));
    EXPECT_FALSE(tw->quitRequested());
    click("QuitMenu/YES");
    EXPECT_TRUE(tw->quitRequested());
}

// The same for Escape, the title's back action and the confirmation's.
TEST_F(Title, TheEscapeThatOpensTheQuitConfirmationDoesNotCloseIt) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        key("Escape");
        EXPECT_TRUE(shown("QuitMenu"));
        EXPECT_FALSE(shown("TitleMenu"));
        key("Escape");
        EXPECT_FALSE(shown("QuitMenu"));
        EXPECT_TRUE(shown("TitleMenu"));
    }
}

TEST_F(Title, EveryReleaseOnTheCoinGrantAddsAThousandAndTheBalanceShowsIt) {
    // The shipped title keeps the grant switched off; a test build switches it on.
    EXPECT_FALSE(obj("TitleMenu/cheatCOINS")->activeSelf());
    tw.world().setActive(*obj("TitleMenu/cheatCOINS"), true);
    const int start = SavedKeys::TotalCoins.get();
    for (int i = 1; i <= 3; ++i) {
        click("TitleMenu/cheatCOINS");
        EXPECT_EQ(SavedKeys::TotalCoins.get(), start + 1000 * i);
        EXPECT_EQ(obj("CoinBalance/CoinText")->get<Text3D>()->text, std::to_string(start + 1000 * i));
    }
}

TEST(TitleSignIn, TheGameServicesKeyChoosesWhichImageShows) {
    for (int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        Prefs::install(nullptr);
        if (stored >= 0) SavedKeys::GoogleLogin.set(stored);
        test::TestWorld tw;
        ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
        EXPECT_EQ(tw.find("/UI/TitleMenu/googleLogin/googleLogoutImg")->activeSelf(), stored == 1);
        EXPECT_EQ(tw.find("/UI/TitleMenu/googleLogin/googleLoginImg")->activeSelf(), stored != 1);
    }
}

TEST_F(Title, SocialLoginWithoutNetworkShowsTheNativeMessage) {
    Device::setNetworkReachable(false);
    click("TitleMenu/facebook");
    ASSERT_EQ(Device::popups().size(), 1u);
    EXPECT_EQ(Device::popups()[0].title, "Network");
    EXPECT_EQ(Device::popups()[0].text, "No Internet Access");
    Device::setNetworkReachable(true);
}

// The keys: the first arrow shows the focus on the first button (it grows),
// arrows move it by place on the screen, Return goes down and up on it.
TEST_F(Title, ArrowsMoveAVisibleFocusAndReturnPressesTheFocusedButton) {
    const double playWidth = obj("TitleMenu/Play")->transform().localScale().x;
    key("Down");
    EXPECT_GT(obj("TitleMenu/Play")->transform().localScale().x, playWidth);
    key("Down");
    EXPECT_EQ(obj("TitleMenu/Play")->transform().localScale().x, playWidth);
    key("Left");  // from AWARDS, below PLAY, to SETTINGS
    input().keyDown("Return");
    tw.frame();
    EXPECT_EQ(face("TitleMenu/Settings"), "title.settings:pressed");
    input().keyUp("Return");
    tw.frame();
    EXPECT_TRUE(shown("SettingsMenu"));
    EXPECT_FALSE(shown("TitleMenu"));
}

TEST(TitleMissingPieces, EveryButtonOfATitleWithNoPanelsAndNoServicesDoesNothingButLog) {
    Prefs::install(nullptr);
    test::TestWorld tw;
    std::ifstream in(tw->scenes().contentDir() + "/scenes/TitleScence.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json kept = nlohmann::json::array();
    for (auto& root : scene["objects"]) {
        if (root["name"] != "UI") continue;  // no wallet, router or social login
        nlohmann::json children = nlohmann::json::array();
        for (auto& child : root["children"]) {
            if (child["name"] == "Sound") continue;
            if (child["name"] == "TitleMenu")
                for (const char* f : {"QuitSelection", "SettingsSelection", "rewardMenu", "loadingMenu", "loginText",
                                      "loginTextShadow", "googleLogoutImg", "googleLoginImg"})
                    child["behaviours"][0].erase(f);
            children.push_back(child);
        }
        root["children"] = children;
        kept.push_back(root);
    }
    scene["objects"] = kept;
    ASSERT_TRUE(tw.loadText(scene.dump(), "TitleScence")) << tw.lastError();
    tw.world().setActive(*tw.find("/UI/TitleMenu/cheatCOINS"), true);  // the developers' grant, off when shipped
    tw.frames(2);
    ScriptedInput& input = *Input::of(tw.world()).scripted();
    for (const char* name : {"Settings", "DailyReward", "Quit", "facebook", "cheatCOINS", "moreGames", "Top_player"}) {
        SCOPED_TRACE(name);
        double x = 0, y = 0;
        ASSERT_TRUE(screenPointOf(tw.world(), *tw.find(std::string("/UI/TitleMenu/") + name), x, y));
        input.pointerDown(x, y);
        tw.frame();
        input.pointerUp(x, y);
        tw.frame();
        EXPECT_TRUE(tw.find("/UI/TitleMenu")->activeSelf());
    }
    input.keyDown("Escape");
    tw.frame();
    input.keyUp("Escape");
    tw.frame();
    EXPECT_TRUE(tw.find("/UI/TitleMenu")->activeSelf());
    EXPECT_TRUE(tw.logged("a panel it opens is missing"));
    EXPECT_TRUE(tw.logged("TitleMenu: no wallet in this scene"));
    EXPECT_TRUE(tw.logged("TitleMenu: no social login in this scene"));
}

}  // namespace
