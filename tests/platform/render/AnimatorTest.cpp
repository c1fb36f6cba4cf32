// The animator: parameters drive pose channels continuously, states change
// through transitions with a condition and a duration, and the running
// transition is named "Layer.from -> Layer.to".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/RenderModule.h"
#include "platform/render/anim/Animator.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// The expected numbers in the tests come from here. A plain channel sets an offset of parameter
// times scale, so Turn 1 gives -30 degrees; one marked "rate" adds that product per second, so
// Speed 6 turns the wheel 60 degrees a second. Pose values are offsets from the rest pose too, and
// changing a scale, duration or threshold means changing the tests with it.
const char* kController = R"({"animators": {"Rider": {
    "parameters": {"Turn": 0, "Speed": 0, "crash": {"trigger": true}, "Won": false},
    "channels": [
        {"parameter": "Turn", "target": "Body", "property": "rotation.z", "scale": -30},
        {"parameter": "Speed", "target": "Body/Wheel", "property": "rotation.x", "scale": 10, "rate": true}],
    "layers": [
        {"name": "Base", "default": "ride",
         "states": {"ride": {},
                    "crash": {"pose": [{"target": "Body", "property": "position.y", "value": -0.5}]},
                    "win": {"pose": [{"target": "Body", "property": "rotation.x", "value": 20}]}},
         "transitions": [
            {"from": "ride", "to": "crash", "when": "crash", "duration": 0.5},
            {"from": "any", "to": "win", "when": ["Won", ">", 0.5], "duration": 0}]},
        {"name": "Head", "default": "look",
         "states": {"look": {}, "down": {"pose": [{"target": "Body/Head", "property": "rotation.x", "value": 30}]}},
         "transitions": [{"from": "look", "to": "down", "when": ["Speed", ">=", 20], "duration": 1}]}]}}})";

// Channel and pose targets are child paths below the object holding the Animator, so these names
// and their nesting must match the controller. Body rests at height 1, which makes a missing rest
// pose show up as a wrong height.
const char* kScene = R"({"objects": [{"name": "Bike", "behaviours": [{"class": "Animator", "controller": "Rider"}],
    "children": [{"name": "Body", "transform": {"position": [0, 1, 0]},
                  "children": [{"name": "Wheel"}, {"name": "Head", "transform": {"position": [0, 0.8, 0]}}]}]}]})";

struct AnimatorFixture : ::testing::Test {
    test::TestWorld tw;
    Animator* anim = nullptr;
    Transform* body = nullptr;
    // The controller has to be in the library before the scene loads, because loading fails on an
    // Animator whose controller can't be found. The two pointers are looked up last, once the
    // objects exist.
    void SetUp() override {
        auto rm = std::make_unique<RenderModule>();
        std::string err;
        ASSERT_TRUE(ArtLibrary::of(tw.world()).addDescriptions(nlohmann::json::parse(kController), "test", err)) << err;
        tw->addModule(std::move(rm));
        ASSERT_TRUE(tw.loadText(kScene)) << tw.lastError();
        anim = tw.get<Animator>("Bike");
        body = &tw.find("/Bike/Body")->transform();
    }
    // Wrapped to a signed angle, so that a lean to the negative side compares as -30 even where
    // the Euler angle reads 330.
    double lean() const { return wrapAngle(body->localEulerAngles().z); }
};

}  // namespace

TEST_F(AnimatorFixture, TurnDrivesTheLeanAndSpeedSpinsTheWheel) {
    // One frame per value is enough: the lean follows Turn without smoothing, and nothing is left
    // over from the value before.
    for (float turn : {0.0f, 1.0f, -0.5f, 0.25f}) {
        anim->setFloat("Turn", turn);
        tw.frame();
        EXPECT_NEAR(lean(), -30.0 * turn, 1e-6) << turn;
    }
    EXPECT_NEAR(body->localPosition().y, 1.0, 1e-12);  // the rest pose stays under the offsets
    anim->setFloat("Speed", 6);                        // 60 degrees a second
    // Half a second at 60 degrees a second is 30 degrees; the tolerance of 1.5 allows for 25 ms of
    // spin.
    tw.advance(0.5);
    Transform& wheel = tw.find("/Bike/Body/Wheel")->transform();
    EXPECT_NEAR(wrapAngle(wheel.localEulerAngles().x), 30.0, 1.5);
    // Reading an unknown parameter gives zero instead of failing.
    EXPECT_EQ(anim->getFloat("Nope"), 0.0f);
}

TEST_F(AnimatorFixture, ATriggerStartsATransitionThatBlendsOverItsDuration) {
    tw.frame();
    EXPECT_EQ(anim->currentState(), "ride");
    EXPECT_EQ(anim->currentTransition(), "");
    anim->setTrigger("crash");
    tw.frame();
    EXPECT_EQ(anim->currentTransition(), "Base.ride -> Base.crash");
    EXPECT_EQ(anim->getFloat("crash"), 0.0f);  // used up by the transition
    tw.advance(0.25);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_NEAR(body->localPosition().y, 1.0 - 0.5 * 0.5, 0.02);  // halfway
    // 0.25 + 0.3 seconds passes the duration of 0.5, so the full crash offset applies: 1 - 0.5 =
    // 0.5.
    tw.advance(0.3);
    EXPECT_EQ(anim->currentTransition(), "");
    EXPECT_EQ(anim->currentState(), "crash");
    EXPECT_NEAR(body->localPosition().y, 0.5, 1e-9);
    // From "any" (here crash) with no duration: at once.
    anim->setBool("Won", true);
    tw.frame();
    EXPECT_EQ(anim->currentState(), "win");
    EXPECT_FALSE(anim->isInTransition());
    // The crash offset goes with its state, so the height is back at rest while the win pose tilts
    // the body.
    EXPECT_NEAR(body->localPosition().y, 1.0, 1e-9);
    EXPECT_NEAR(wrapAngle(body->localEulerAngles().x), 20.0, 1e-6);
    tw.advance(0.5);
    EXPECT_EQ(anim->currentState(), "win");  // "any" never goes to itself again
}

// A copy plays the controller the library read once, with parameters and a
// trigger of its own: what one animator sets or uses up, the other never sees.
TEST_F(AnimatorFixture, CopiesShareTheControllerButNotItsValues) {
    GameObject* copy = tw.world().instantiate(*tw.find("/Bike"));
    ASSERT_NE(copy, nullptr);
    tw.frame();
    Animator* other = copy->get<Animator>();
    ASSERT_NE(other, nullptr);
    // Searched from the copy's own transform, so that it can't turn out to be the original's Body.
    Transform& otherBody = copy->transform().find("Body")->gameObject().transform();
    anim->setFloat("Turn", 1.0f);
    other->setTrigger("crash");
    tw.frame();
    EXPECT_NEAR(lean(), -30.0, 1e-6);
    EXPECT_NEAR(wrapAngle(otherBody.localEulerAngles().z), 0.0, 1e-6);
    EXPECT_EQ(other->getFloat("Turn"), 0.0f);
    EXPECT_EQ(other->currentTransition(), "Base.ride -> Base.crash");
    EXPECT_EQ(anim->currentTransition(), "");
    anim->setTrigger("crash");  // the copy used up its own trigger, not this one
    tw.frame();
    EXPECT_EQ(anim->currentTransition(), "Base.ride -> Base.crash");
}

TEST_F(AnimatorFixture, LayersRunSideBySideAndTimeScaleStopsTransitions) {
    EXPECT_EQ(anim->layerCount(), 2);
    // 25 meets the Head layer's threshold of 20, while no Base transition looks at Speed.
    anim->setFloat("Speed", 25);
    tw.frame();
    EXPECT_EQ(anim->currentTransition(1), "Head.look -> Head.down");
    EXPECT_EQ(anim->currentTransition(0), "");
    tw->clock().setTimeScale(0);
    // Twice the transition's duration, yet it must still be running, since no scaled time passes.
    tw.advance(2);
    EXPECT_EQ(anim->currentTransition(1), "Head.look -> Head.down");
    tw->clock().setTimeScale(1);
    tw.advance(1.05);
    EXPECT_EQ(anim->currentState(1), "down");
    // Without a layer argument, play finds "ride" and reports an unknown state by returning false.
    EXPECT_TRUE(anim->play("ride"));
    EXPECT_FALSE(anim->play("fly"));
    // A layer index past the end gives an empty name.
    EXPECT_EQ(anim->currentTransition(5), "");
}

TEST(Animator, BadControllersAndTargetsAreContentFaults) {
    test::TestWorld tw;
    auto rm = std::make_unique<RenderModule>();
    std::string err;
    // The library accepts these descriptions without complaint; their faults come out only when a
    // scene uses them.
    ASSERT_TRUE(ArtLibrary::of(tw.world())
                    .addDescriptions(nlohmann::json::parse(R"({"animators": {
        "Lost": {"parameters": {"x": 0}, "channels": [{"parameter": "x", "target": "Arm", "property": "rotation.z"}]},
        "Typo": {"parameters": {"x": 0}, "channels": [{"parameter": "y", "property": "rotation.z"}]},
        "BadOp": {"parameters": {"x": 0}, "layers": [{"states": {"a": {}, "b": {}},
                  "transitions": [{"from": "a", "to": "b", "when": ["x", "~", 1]}]}]}}})"),
                                     "t", err))
        << err;
    tw->addModule(std::move(rm));
    struct Case {
        const char* controller;
        const char* mentions;
    } cases[] = {{"Missing", "no \"Missing\""},
                 {"Lost", "child \"Arm\""},
                 {"Typo", "no parameter named \"y\""},
                 {"BadOp", "\"~\""}};
    for (const Case& c : cases) {
        // The raw string stops inside an open JSON quote, which the text after the controller's
        // name closes.
        std::string scene =
            std::string(R"({"objects": [{"name": "A", "behaviours": [{"class": "Animator", "controller": ")") +
            c.controller + "\"}]}]}";
        EXPECT_FALSE(tw.loadText(scene)) << c.controller;
        EXPECT_NE(tw.lastError().find(c.mentions), std::string::npos) << tw.lastError();
        // The message must also give the path of the object at fault, not just the cause.
        EXPECT_NE(tw.lastError().find("/A"), std::string::npos) << tw.lastError();
    }
}
