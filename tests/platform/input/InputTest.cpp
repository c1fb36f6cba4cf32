// Input in a real World: edges per frame as onFrame sees them, GUI events in
// arrival order with the drag rule, the overlay block and the name checks.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace zel {
namespace {

// What a behaviour saw: the edges in onFrame and the GUI events after them.
class InputProbe final : public Behaviour {
public:
    struct Seen {
        bool down = false, up = false, held = false;
        bool spaceDown = false, spaceUp = false, spaceHeld = false;
        Vec2 position;
    };
    std::vector<Seen> frames;
    std::vector<GuiEvent> events;
    bool blockOnEvent = false;

    void onFrame() override {
        Input& in = Input::of(world());
        frames.push_back({in.pointerWentDown(), in.pointerWentUp(), in.pointerHeld(), in.keyWentDown("Space"),
                          in.keyWentUp("Space"), in.keyHeld("Space"), in.pointerPosition()});
    }
    void onGuiEvent(const GuiEvent& e) override {
        events.push_back(e);
        if (blockOnEvent) Input::of(world()).setBlocked(true);
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false, false);
        world_.addModule(std::make_unique<Input>());
        input_ = &Input::of(world_);
        script_ = input_->scripted();
        probe_ = addProbe("Probe");
    }
    void TearDown() override { Log::setEcho(false, true); }
    InputProbe* addProbe(const char* name) {
        GameObject& o = world_.createObject(name);
        return static_cast<InputProbe*>(world_.addBehaviour(o, BehaviourRegistry::infoFor<InputProbe>()));
    }
    const InputProbe::Seen& frame() {
        world_.tick(1.0 / 60.0);
        return probe_->frames.back();
    }
    std::vector<GuiEvent::Type> types() const {
        std::vector<GuiEvent::Type> out;
        for (const GuiEvent& e : probe_->events) out.push_back(e.type);
        return out;
    }

    World world_;
    Input* input_ = nullptr;
    ScriptedInput* script_ = nullptr;
    InputProbe* probe_ = nullptr;
};

using T = GuiEvent::Type;

TEST_F(InputTest, KeyEdgesBelongToTheFrameAfterTheyArrive) {
    script_->keyDown("Space");
    EXPECT_FALSE(input_->keyHeld("Space"));  // nothing before the frame starts
    auto f = frame();
    EXPECT_TRUE(f.spaceDown && f.spaceHeld && !f.spaceUp);
    script_->keyDown("Space");  // a key repeat: no new edge
    f = frame();
    EXPECT_TRUE(!f.spaceDown && f.spaceHeld && !f.spaceUp);
    script_->keyUp("Space");
    f = frame();
    EXPECT_TRUE(!f.spaceDown && !f.spaceHeld && f.spaceUp);
    f = frame();
    EXPECT_TRUE(!f.spaceDown && !f.spaceHeld && !f.spaceUp);
    // Down and up between two frames: both edges in one frame, not held after.
    script_->keyDown("Space");
    script_->keyUp("Space");
    f = frame();
    EXPECT_TRUE(f.spaceDown && f.spaceUp && !f.spaceHeld);
    script_->keyUp("Space");  // an up with no down
    f = frame();
    EXPECT_FALSE(f.spaceUp);
}

TEST_F(InputTest, KeysAndGamepadButtonsAnswerByName) {
    for (const char* name : {"Up", "RightControl", "Return", "Q", "F11", "GamepadA", "GamepadDpadLeft"}) {
        SCOPED_TRACE(name);
        script_->keyDown(name);
        frame();
        EXPECT_TRUE(input_->keyWentDown(name));
        EXPECT_FALSE(input_->keyWentDown("Space"));
        script_->keyUp(name);
        frame();
        EXPECT_TRUE(input_->keyWentUp(name));
    }
    EXPECT_TRUE(script_->gamepadAxis("GamepadLeftX", -0.25f));
    script_->gamepadAxis("GamepadRightY", 3.f);
    script_->gamepadAxis("GamepadLeftTrigger", -1.f);
    frame();
    EXPECT_EQ(input_->axis("GamepadLeftX"), -0.25f);
    EXPECT_EQ(input_->axis("GamepadRightY"), 1.f);
    EXPECT_EQ(input_->axis("GamepadLeftTrigger"), 0.f);
    // Gamepad buttons send no GUI events.
    for (const GuiEvent& e : probe_->events) EXPECT_NE(e.key.substr(0, 7), "Gamepad");
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(InputTest, UnknownNamesAreErrorsAndReportNothing) {
    EXPECT_FALSE(script_->keyDown("Spacebar"));
    EXPECT_FALSE(script_->keyDown("GamepadLeftX"));  // an axis is not a button
    EXPECT_FALSE(script_->gamepadButtonDown("A"));   // a key is not a gamepad button
    EXPECT_FALSE(script_->gamepadAxis("GamepadA", 1.f));
    EXPECT_EQ(script_->pending(), 0u);
    EXPECT_EQ(Log::errorCount(), 4u);
    frame();
    EXPECT_FALSE(input_->keyHeld("Spacebar"));
    EXPECT_FALSE(input_->keyHeld("Spacebar"));  // logged once per name
    EXPECT_EQ(input_->axis("Space"), 0.f);
    EXPECT_EQ(Log::errorCount(), 6u);
}

TEST_F(InputTest, PointerEdgesAndPositionFromTheBottomLeft) {
    script_->pointerMove(5, 6);  // hovering
    auto f = frame();
    EXPECT_FALSE(f.down || f.held || f.up);
    EXPECT_EQ(f.position, Vec2(5, 6));
    script_->pointerDown(10, 20);
    f = frame();
    EXPECT_TRUE(f.down && f.held && !f.up);
    EXPECT_EQ(f.position, Vec2(10, 20));
    script_->pointerMove(30, 40);
    f = frame();
    EXPECT_TRUE(!f.down && f.held);
    EXPECT_EQ(f.position, Vec2(30, 40));
    script_->pointerUp(50, 60);
    f = frame();
    EXPECT_TRUE(!f.down && !f.held && f.up);
    EXPECT_EQ(f.position, Vec2(50, 60));
    EXPECT_EQ(input_->pointerPressPosition(), Vec2(10, 20));
}

TEST_F(InputTest, GuiEventsArriveInOrderAfterTheFramePass) {
    script_->keyDown("A");
    script_->pointerDown(100, 900);
    script_->keyUp("A");
    script_->pointerMove(100, 700);
    script_->pointerUp(100, 650);
    InputProbe* second = addProbe("Second");
    InputProbe* disabled = addProbe("Disabled");
    disabled->setEnabled(false);
    frame();
    EXPECT_EQ(types(), (std::vector<T>{T::KeyDown, T::PointerDown, T::KeyUp, T::Drag, T::PointerUp}));
    EXPECT_EQ(probe_->events[0].key, "A");
    EXPECT_EQ(probe_->events[1].position, Vec2(100, 900));
    EXPECT_EQ(probe_->events[1].guiPosition, Vec2(100, 60));  // 960 high, from the top
    EXPECT_EQ(probe_->events[3].position, Vec2(100, 700));
    EXPECT_EQ(second->events.size(), 5u);
    EXPECT_TRUE(disabled->events.empty());
    frame();
    EXPECT_EQ(probe_->events.size(), 5u);  // delivered once
}

TEST_F(InputTest, DragStartsPastEightPixelsTimesTheDpiScale) {
    struct Case {
        const char* what;
        float dpi;
        std::vector<Vec2> moves;  // after a press at (200, 200)
        std::vector<T> want;      // events after the press, up included
    };
    const std::vector<Case> cases = {
        {"small moves send nothing", 1.f, {{204, 200}, {208, 200}, {200, 192}}, {T::PointerUp}},
        {"just past 8 px", 1.f, {{208, 200}, {208.01, 200}}, {T::Drag, T::PointerUp}},
        {"diagonal 8.5 px", 1.f, {{206, 206}}, {T::Drag, T::PointerUp}},
        {"every move after is a drag, even back home",
         1.f,
         {{220, 200}, {201, 200}, {200, 200}},
         {T::Drag, T::Drag, T::Drag, T::PointerUp}},
        {"dpi 2: 12 px is small", 2.f, {{212, 200}, {200, 188}}, {T::PointerUp}},
        {"dpi 2: 17 px drags", 2.f, {{217, 200}, {217, 201}}, {T::Drag, T::Drag, T::PointerUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.screen().dpiScale = c.dpi;
        script_->pointerDown(200, 200);
        frame();
        probe_->events.clear();
        // Spread over frames: the rule follows the press, not the frame.
        for (const Vec2& m : c.moves) {
            script_->pointerMove(m.x, m.y);
            frame();
        }
        script_->pointerUp(c.moves.back().x, c.moves.back().y);
        frame();
        EXPECT_EQ(types(), c.want);
    }
}

TEST_F(InputTest, OverlayTakesEverythingAndKeepsWhatWentDownOnIt) {
    script_->keyDown("Space");
    frame();
    input_->setBlocked(true);  // a popup opens while Space is held
    EXPECT_FALSE(input_->keyHeld("Space"));
    script_->gamepadAxis("GamepadLeftX", 1.f);
    script_->pointerDown(10, 10);
    script_->keyUp("Space");
    probe_->events.clear();
    auto f = frame();
    EXPECT_FALSE(f.down || f.held || f.spaceUp || f.spaceHeld);
    EXPECT_EQ(input_->axis("GamepadLeftX"), 0.f);
    EXPECT_TRUE(probe_->events.empty());
    EXPECT_EQ(input_->overlayEvents().size(), 3u);
    // The overlay closes with the pointer still down on it: its up stays there.
    input_->setBlocked(false);
    script_->pointerUp(10, 10);
    f = frame();
    EXPECT_FALSE(f.up);
    EXPECT_TRUE(probe_->events.empty());
    EXPECT_EQ(input_->overlayEvents().size(), 1u);
    EXPECT_EQ(input_->axis("GamepadLeftX"), 1.f);
    // A new press belongs to the game again.
    script_->pointerDown(10, 10);
    f = frame();
    EXPECT_TRUE(f.down);
    EXPECT_EQ(types(), std::vector<T>{T::PointerDown});
}

TEST_F(InputTest, BlockingDuringDispatchStopsTheRestOfTheEvents) {
    probe_->blockOnEvent = true;
    InputProbe* second = addProbe("Second");
    script_->keyDown("A");
    script_->keyDown("B");
    frame();
    EXPECT_EQ(probe_->events.size(), 1u);
    EXPECT_TRUE(second->events.empty());
    EXPECT_FALSE(input_->keyHeld("A"));
}

// No inert stand-in: asking a world that lacks its input is a fault, in one line.
TEST(InputOfDeathTest, WorldWithoutInputIsAFaultNamedInOneLine) {
    World world;
    EXPECT_DEATH(
        Input::of(world),
        "^zelvorin: this world has no Input module \\(installEngineModules installs every engine module\\)\n$");
}

}  // namespace
}  // namespace zel
