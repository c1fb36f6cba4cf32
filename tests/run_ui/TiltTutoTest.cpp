// The tilt tutorial on the real SeaCity scene: shown on the first three runs,
// gone at once from the fourth, and the run's coin and power-up spawning
// starting exactly when it goes, never from a scene being unloaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "ride/GamePlayController.h"
#include "run_ui/TiltTuto.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

struct Tutorial : ::testing::Test {
    test::TestWorld tw;

    void start(int shownBefore) {
        Prefs::install(nullptr);
        Prefs::setInt("tiltPlayTimes", shownBefore);
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw.frame();
    }
    bool spawningCoins() { return tw.get<GamePlayController>("/GameController")->isPendingNamed("generateCoins"); }
    void press(const std::string& path) {
        double x = 0, y = 0;
        ASSERT_TRUE(screenPointOf(tw.world(), *tw.find(path), x, y)) << path;
        Input::of(tw.world()).scripted()->pointerDown(x, y);
        tw.frame();
        Input::of(tw.world()).scripted()->pointerUp(x, y);
        tw.frame();
    }
};

TEST_F(Tutorial, ShownOnTheFirstThreeRunsAndTheRunStartsWhenItGoes) {
    for (int shown : {0, 1, 2}) {
        SCOPED_TRACE("shown before: " + std::to_string(shown));
        start(shown);
        EXPECT_EQ(Prefs::getInt("tiltPlayTimes"), shown + 1);
        GameObject* tuto = tw.find("/UI/TutorialParent/TiltTutorial");
        ASSERT_NE(tuto, nullptr);
        EXPECT_EQ(tuto->transform().localScale(), (Vec3{1, 1, 1}));
        GameObject* content = tw.find("/UI/TutorialParent/TiltTutorial/TutoContent");
        EXPECT_EQ(content->transform().localScale(), Vec3::zero());
        tw.advance(1.6);  // grows in from 1 s, over 0.5 s
        EXPECT_NEAR(content->transform().localScale().x, 1.0, 1e-6);
        tw.advance(1.2);  // 2.8 s into the run
        EXPECT_FALSE(spawningCoins());
        EXPECT_FALSE(Prefs::hasKey("LoadDailyReward"));
        tw.advance(0.3);
        EXPECT_EQ(tw.find("/UI/TutorialParent/TiltTutorial"), nullptr);
        EXPECT_TRUE(spawningCoins());
        EXPECT_EQ(Prefs::getInt("LoadDailyReward"), 1);
    }
}

TEST_F(Tutorial, FromTheFourthRunItGoesAtOnceAndTheCountStays) {
    for (int shown : {3, 7}) {
        SCOPED_TRACE("shown before: " + std::to_string(shown));
        start(shown);
        tw.frame();
        EXPECT_EQ(tw.find("/UI/TutorialParent/TiltTutorial"), nullptr);
        EXPECT_TRUE(spawningCoins());
        EXPECT_EQ(Prefs::getInt("tiltPlayTimes"), shown);
    }
}

// Leaving within the first 3 s unloads the scene with the tutorial still up:
// its going away must not start the run being unloaded.
TEST_F(Tutorial, ARetryWhileItShowsDoesNotStartTheRunBeingUnloaded) {
    start(0);
    tw.advance(1.0);
    press("/UI/HUD/pauseIngame");
    press("/UI/PauseMenu/PlayAgain");
    tw.frame();
    ASSERT_EQ(tw->scenes().activeName(), "SeaCity");
    EXPECT_FALSE(Prefs::hasKey("LoadDailyReward"));
    EXPECT_FALSE(spawningCoins());  // the new run waits for its own tutorial
    EXPECT_EQ(Prefs::getInt("tiltPlayTimes"), 2);
}

TEST(TutorialContent, NeedsARunController) {
    test::TestWorld tw;
    EXPECT_FALSE(
        tw.loadText(R"({"objects": [{"name": "T", "behaviours": [{"class": "TiltTuto", "description": "/T"}]}]})"));
    EXPECT_NE(tw.lastError().find("controller"), std::string::npos) << tw.lastError();
}

}  // namespace
