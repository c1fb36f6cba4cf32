// Scene bindings fired by keys, gamepad buttons, sticks and flat screen buttons.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

using V = std::vector<std::string>;

// Each test queues raw input on the scripted backend, runs a frame so that the scene's bindings
// see it, then reads the journal, where the Probe on Ctl writes every call it gets. Negative,
// positive and tenfold arguments tell the bindings apart in that journal. The journal is not
// cleared between the frames of a test, so an expected list covers everything since SetUp, in
// order.
struct BindingsFixture : ::testing::Test {
    TestWorld tw;
    ScriptedInput& in() { return *Input::of(tw.world()).scripted(); }
    void SetUp() override {
        ASSERT_TRUE(tw.loadText(R"({"objects": [
            {"name": "Ctl", "behaviours": [{"class": "Probe"}]},
            {"name": "Keys", "behaviours": [
                {"class": "KeyBinding", "control": "Left",
                 "onDown": {"target": "/Ctl", "method": "pingInt", "arg": 1}, "onUp": {"target": "/Ctl", "method": "pingInt", "arg": 2}},
                {"class": "KeyBinding", "control": "GamepadA", "onDown": {"target": "/Ctl", "method": "ping"}},
                {"class": "AxisBinding", "axis": "GamepadLeftX", "threshold": 0.5,
                 "onNegativeDown": {"target": "/Ctl", "method": "pingInt", "arg": -1},
                 "onNegativeUp": {"target": "/Ctl", "method": "pingInt", "arg": -10},
                 "onPositiveDown": {"target": "/Ctl", "method": "pingInt", "arg": 1},
                 "onPositiveUp": {"target": "/Ctl", "method": "pingInt", "arg": 10}},
                {"class": "ScreenButton", "rect": [0.0, 0.0, 0.5, 0.5], "onClick": {"target": "/Ctl", "method": "pingInt", "arg": 99}}
            ]}]})"))
            << tw.lastError();
        // The first frame runs before the journal is cleared, so nothing written while the scene
        // loads and starts can get into the exact lists the tests compare.
        tw.frame();
        journal().clear();
    }
};

TEST_F(BindingsFixture, KeysAndGamepadButtonsFireTheirDownAndUpBindings) {
    in().keyDown("Left");
    tw.frame();
    EXPECT_EQ(journal(), (V{"Ctl:pingInt 1"}));
    tw.frame();  // held: nothing more
    in().keyUp("Left");
    // The key's release and the button's press are queued together and so land in one frame. The
    // GamepadA binding has no onUp, so it adds only its ping.
    in().gamepadButtonDown("GamepadA");
    tw.frame();
    EXPECT_EQ(journal(), (V{"Ctl:pingInt 1", "Ctl:pingInt 2", "Ctl:ping"}));
}

TEST_F(BindingsFixture, AStickSteersLikeTwoButtonsAndAFlickAcrossLeavesTheOldSideFirst) {
    in().gamepadAxis("GamepadLeftX", -0.3f);  // inside the dead zone
    tw.frame();
    EXPECT_TRUE(journal().empty());
    // With the threshold at 0.5, -0.9 counts as a press of the negative side and gives -1, while
    // -0.3 above gave nothing.
    in().gamepadAxis("GamepadLeftX", -0.9f);
    tw.frame();
    // One frame takes the stick from -0.9 to 0.8, past both thresholds. The journal must get -10
    // before 1, so that the two sides never count as pressed together.
    in().gamepadAxis("GamepadLeftX", 0.8f);
    tw.frame();
    in().gamepadAxis("GamepadLeftX", 0.0f);
    tw.frame();
    EXPECT_EQ(journal(), (V{"Ctl:pingInt -1", "Ctl:pingInt -10", "Ctl:pingInt 1", "Ctl:pingInt 10"}));
}

TEST_F(BindingsFixture, AScreenButtonClicksOnlyWhenDownAndUpAreBothInside) {
    const Screen& s = tw->screen();
    // Top-left quarter of the screen: y from the bottom is near the top.
    double x = s.width * 0.25, yInside = s.height * 0.75, yOutside = s.height * 0.25;
    // The button's rect is measured from the top and the pointer from the bottom: 0.75 of the
    // height is 0.25 from the top, inside the rect, and 0.25 is 0.75 from the top, outside it.
    in().pointerDown(x, yInside);
    tw.frame();
    in().pointerUp(x, yOutside);  // released outside: no click
    tw.frame();
    EXPECT_TRUE(journal().empty());
    in().pointerDown(x, yInside);
    tw.frame();
    in().pointerUp(x + 5, yInside);
    tw.frame();
    EXPECT_EQ(journal(), (V{"Ctl:pingInt 99"}));
}

TEST(Bindings, AnUnknownControlIsAContentFault) {
    TestWorld tw;
    EXPECT_FALSE(tw.loadText(
        R"({"objects": [{"name": "K", "behaviours": [{"class": "KeyBinding", "control": "Left Arrow"}]}]})"));
    // The load must fail with an error that names the behaviour class, so that the author of a
    // scene can find the bad entry.
    EXPECT_NE(tw.lastError().find("KeyBinding"), std::string::npos) << tw.lastError();
}

}  // namespace
