// Scenery behaviours: texture scrolling (also while hidden), removal once out
// of view, a random heading once, the sky over its target, and a needle turned
// by a body's vertical speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "ride/GamePlayController.h"
#include "ride/rockRotate.h"
#include "ride/uvscro.h"
#include "support/TestWorld.h"

namespace {

// Each object is placed for one test. The camera stays at the origin, so Water, Clouds and Coin at
// positive z start in view, within the far clip of 100, while Hidden at z -10 starts behind it.
// Buoy stands at x 30, away from the others, with nothing under it, so it falls and gives its
// needle a speed to show.
const char* kScenery = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "behaviours": [{"class": "Camera", "farClip": 100}]},
  {"name": "Water", "transform": {"position": [0, 0, 20]}, "behaviours": [
    {"class": "MeshRenderer", "mesh": "box", "materials": ["Default"]},
    {"class": "scrollUv", "uvAnimationRate": [0.5, 0.25]}]},
  {"name": "Clouds", "transform": {"position": [0, 0, 20]}, "behaviours": [
    {"class": "MeshRenderer", "mesh": "box", "materials": ["Default"]},
    {"class": "uvscro", "uvAnimationRate": [1, 0], "uvAnimationRate2": [0, 2], "textureName2": "_DetailTex"}]},
  {"name": "Coin", "transform": {"position": [0, 0, 10]}, "behaviours": [
    {"class": "MeshRenderer", "mesh": "box", "materials": ["Default"]}, {"class": "Destroyer"}]},
  {"name": "Hidden", "transform": {"position": [0, 0, -10]}, "behaviours": [
    {"class": "MeshRenderer", "mesh": "box", "materials": ["Default"]}, {"class": "Destroyer"}]},
  {"name": "Rock", "behaviours": [{"class": "rockRotate"}]},
  {"name": "Sky", "behaviours": [{"class": "skyFollow", "targetTrans": "/Cam", "offset": [1, -50, 2]}]},
  {"name": "Buoy", "transform": {"position": [30, 5, 0]}, "behaviours": [
    {"class": "RigidBody"}, {"class": "BoxCollider"}, {"class": "rigidSpeed", "needle": "./Vane"}],
   "children": [{"name": "Vane"}]}
]})";

class Scenery : public ::testing::Test {
protected:
    // The end flag is static and outlives a world, so it is cleared before the scene loads; a
    // value left by an earlier test would otherwise stop the sky from following.
    void SetUp() override {
        GamePlayController::isGameEnded = false;
        ASSERT_TRUE(tw.loadText(kScenery)) << tw.lastError();
    }
    zel::Material& materialOf(const char* name) { return tw.get<zel::MeshRenderer>(name)->material(0); }
    zel::test::TestWorld tw;
};

TEST_F(Scenery, OffsetsScrollByTheFrameTimeAndUvscroKeepsCountingWhileHidden) {
    // One second at the rates [0.5, 0.25] gives exactly those offsets.
    tw.advance(1.0);
    zel::Uv w = materialOf("/Water").textureOffset("_MainTex");
    EXPECT_NEAR(w.u, 0.5, 1e-4);
    EXPECT_NEAR(w.v, 0.25, 1e-4);
    auto* clouds = tw.get<zel::MeshRenderer>("/Clouds");
    clouds->setEnabled(false);
    tw.advance(1.0);
    EXPECT_NEAR(clouds->material(0).textureOffset("_MainTex").u, 1.0, 1e-4);  // not written while hidden
    clouds->setEnabled(true);
    tw.frame();
    // Back on, it jumps to the whole time's worth.
    EXPECT_NEAR(clouds->material(0).textureOffset("_MainTex").u, 2.0 + 1.0 / 60, 1e-4);
    // The second texture scrolls by its own rate from the same running time: 2 per second over 2 s
    // and one frame is about 4.033. The offset is compared unwrapped, so reducing it to the range
    // 0 to 1 would fail here.
    EXPECT_NEAR(clouds->material(0).textureOffset("_DetailTex").v, 2 * (2.0 + 1.0 / 60), 1e-4);
}

TEST_F(Scenery, ADestroyerGoesWhenItLeavesTheViewAndNeverIfNeverSeen) {
    // These frames let the coin be seen first. Moved at once, it would be in the same state as
    // Hidden, which has to survive.
    tw.frames(2);
    // Ref is needed because the coin is destroyed during the test: it turns false once the object
    // is gone, where a raw pointer would dangle.
    zel::Ref<zel::GameObject> coin = tw.find("/Coin");
    zel::Ref<zel::GameObject> hidden = tw.find("/Hidden");
    coin->transform().setPosition({0, 0, -10});
    tw.frames(2);
    EXPECT_FALSE(coin);
    tw.advance(1.0);
    EXPECT_TRUE(hidden);
}

TEST_F(Scenery, ARockTurnsToATenDegreeHeadingOnceAndDropsTheBehaviour) {
    tw.frame();
    zel::GameObject* rock = tw.find("/Rock");
    double y = rock->transform().eulerAngles().y;
    // The small addition keeps a heading just under a multiple from failing: 29.9999999 alone
    // leaves a remainder near 10, but with 1e-6 added it leaves nearly 0.
    EXPECT_NEAR(std::fmod(y + 1e-6, 10.0), 0.0, 1e-4);
    tw.frame();
    EXPECT_EQ(rock->get<rockRotate>(), nullptr);
}

TEST_F(Scenery, TheSkyFollowsInXAndZAtItsOwnHeightUntilTheRunEnds) {
    zel::GameObject* cam = tw.find("/Cam");
    cam->transform().setPosition({4, 7, 300});
    tw.frame();
    // x is 4 + 1 and z is 300 + 2, while y is the offset's -50 alone; the camera's height of 7
    // plays no part.
    EXPECT_EQ(tw.find("/Sky")->transform().position(), (zel::Vec3{5, -50, 302}));
    GamePlayController::isGameEnded = true;
    cam->transform().setPosition({0, 0, 900});
    tw.frame();
    // Still following, the sky would be at 902.
    EXPECT_EQ(tw.find("/Sky")->transform().position().z, 302);
    GamePlayController::isGameEnded = false;
}

TEST_F(Scenery, TheNeedleShowsTheBodysVerticalSpeedInDegrees) {
    tw.advance(0.5);  // falling
    zel::GameObject* buoy = tw.find("/Buoy");
    double vy = buoy->get<zel::RigidBody>()->velocity().y;
    // A needle stuck at zero must not pass: with the speed beyond 1 it would be over a degree out,
    // twice the tolerance below.
    ASSERT_LT(vy, -1);
    tw.frame();
    // The body is still falling, so the speed is read again after the frame that last turned the
    // needle.
    vy = buoy->get<zel::RigidBody>()->velocity().y;
    zel::Quat want = zel::Quat::fromEuler(0, 0, vy);
    EXPECT_LT(zel::angleBetween(buoy->transform().find("Vane")->rotation(), want), 0.5);
}

}  // namespace
