// The input steps of scenario scripts reach behaviours as this frame's input.
#include <gtest/gtest.h>

#include "platform/app/Scenario.h"
#include "platform/app/ScenarioSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Overlays.h"
#include "platform/input/Input.h"

namespace zel {
namespace {

// Writes down, per frame, the edges it saw.
class EdgeLog final : public Behaviour {
public:
    // One entry per frame, its words in the order onFrame checks them, each followed by a space.
    std::vector<std::string> seen;
    void onFrame() override {
        Input& in = Input::of(world());
        std::string s;
        if (in.keyWentDown("Return")) s += "Return down ";
        if (in.keyWentUp("Return")) s += "Return up ";
        if (in.pointerWentDown()) s += "pointer down ";
        if (in.pointerWentUp()) s += "pointer up ";
        // An axis is a level and not an edge, so this word comes back in each frame until the
        // stick returns to zero.
        if (in.axis("GamepadLeftX") != 0.f) s += "stick ";
        // A frame without input is written too, as an empty string, so the list also shows that
        // the script ran no extra frames.
        seen.push_back(s);
    }
};

TEST(InputSteps, EachStepIsTheNextFramesInput) {
    addEngineSteps();
    World world;
    world.addModule(std::make_unique<Input>());
    // The script plays the main loop's frame, which routes overlay presses.
    world.addModule(std::make_unique<Overlays>([&world](std::function<void()> fn) { world.post(std::move(fn)); }));
    GameObject& o = world.createObject("Log");
    // The cast holds because the behaviour is made from EdgeLog's own info.
    auto* log = static_cast<EdgeLog*>(world.addBehaviour(o, BehaviourRegistry::infoFor<EdgeLog>()));
    Scenario script;
    std::string err;
    ASSERT_TRUE(
        script.parse("key press Return\npointer down 10 10\npointer up 10 10\ngamepad axis GamepadLeftX 0.5\n"
                     "key down Return\nkey up Return\n",
                     "steps.scn", err))
        << err;
    ScenarioResult r = script.run(world);
    ASSERT_TRUE(r.ok) << r.message;
    // Six steps make seven frames: key press takes two, down and then up, and the others one each.
    // The script never centres the stick, so it is still seen in both frames of the last key.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Return down ", "Return up ", "pointer down ", "pointer up ",
                                                   "stick ", "Return down stick ", "Return up stick "}));

    Scenario bad;
    // The key name is checked when the step runs, so this parses. The key is called Return here,
    // and Enter is unknown.
    ASSERT_TRUE(bad.parse("key press Enter\n", "bad.scn", err));
    r = bad.run(world);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("expected a key or gamepad button name, got Enter"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace zel
