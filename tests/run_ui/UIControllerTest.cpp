// The flat buttons' router on a small scene of screen buttons: known names do
// nothing, any other logs "No Action"; ActivateMenu shows one page of three.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "run_ui/UIController.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// Two flat buttons side by side across the top half, and the three pages.
class Router : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is used both as the object's own name and as its click target path, so each
        // button calls OnClickBtn on itself. With left 0.5 the rect covers x from 0.5 to 1.0 of
        // the screen.
        auto button = [](const char* name, double left) {
            return std::string(R"({"name": ")") + name + R"(", "behaviours": [{"class": "ButtonScript"},
                {"class": "ScreenButton", "rect": [)" +
                   std::to_string(left) + R"(, 0.0, 0.5, 0.5],
                 "onClick": {"target": "/)" +
                   name + R"(", "method": "OnClickBtn"}}]})";
        };
        ASSERT_TRUE(tw.loadText(R"({"objects": [
            {"name": "Router", "behaviours": [{"class": "UIController", "mainMenu": "/MainPage", "pauseMenu": "/PausePage",
                                               "gameoverMenu": "/OverPage"}]},
            {"name": "MainPage"}, {"name": "PausePage"}, {"name": "OverPage"}, )" +
                                button("PAUSE", 0.0) + ", " + button("Pause", 0.5) + "]}"))
            << tw.lastError();
        tw.frame();
    }
    // Press and release each get a frame of their own. The height fraction 0.75 lands on rects
    // that span 0.0 to 0.5, since a rect's y runs down from the top while the pointer's runs up
    // from the bottom.
    void click(double xFraction) {
        const Screen& s = tw->screen();
        ScriptedInput& in = *Input::of(tw.world()).scripted();
        in.pointerDown(s.width * xFraction, s.height * 0.75);
        tw.frame();
        in.pointerUp(s.width * xFraction, s.height * 0.75);
        tw.frame();
    }
    // A page must be found even while hidden, because the result is used without a null check.
    bool shown(const char* page) { return tw.find(std::string("/") + page + "Page")->activeSelf(); }

    test::TestWorld tw;
};

TEST_F(Router, AKnownNameDoesNothingAndAnyOtherLogsNoAction) {
    // The log is not cleared between the two clicks, so the silent click has to come first.
    Log::clear();
    click(0.25);  // "PAUSE"
    EXPECT_FALSE(tw.logged("No Action"));
    click(0.75);  // "Pause": the names are compared exactly
    EXPECT_TRUE(tw.logged("No Action"));
}

TEST_F(Router, ActivateMenuShowsTheSlotsPageAndHidesTheOthers) {
    ASSERT_NE(UIController::Instance.get(), nullptr);
    struct Case {
        int index;
        bool main, pause, over;
    };
    // The cases share one scene, so each also checks that the previous page goes away: index 1
    // shows the pause page, then index 0 must hide it. Indexes 3 and 11 have no page and leave all
    // three hidden.
    for (const Case& c : {Case{1, false, true, false}, Case{0, true, false, false}, Case{2, false, false, true},
                          Case{3, false, false, false}, Case{11, false, false, false}}) {
        SCOPED_TRACE(c.index);
        UIController::Instance->ActivateMenu(c.index);
        EXPECT_EQ(shown("Main"), c.main);
        EXPECT_EQ(shown("Pause"), c.pause);
        EXPECT_EQ(shown("Over"), c.over);
    }
}

}  // namespace
