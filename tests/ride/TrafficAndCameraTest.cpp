// Traffic vehicles (driving, stopping, colliding, one heavy vehicle at a time)
// and the chase camera (following, cycling viewpoints, the glide after the crash).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/trafficCar.h"
#include "run_ui/UIControl.h"
#include "support/TestWorld.h"

namespace {

using zel::Vec3;

// Small scenes written as JSON replace the real road, so each rule can be checked with round
// numbers. The traffic tests clone vehicles out of an inactive template branch, advance the
// world's clock and compare positions or see whether the clones still exist. The camera test
// drives one camera against a fixed target. The stop flag and the game-ended flag are statics that
// outlive a test's world, so a test that raises one lowers it again before it ends.
const char* kTraffic = R"({"objects": [
  {"name": "Templates", "active": false, "children": [
    {"name": "Car", "tag": "trafficCar", "behaviours": [
      {"class": "BoxCollider", "size": [2, 1.5, 4]},
      {"class": "trafficCar", "speed": 10, "wheelObjs": ["./Wheel"], "wheelTurnSpeed": 90}],
     "children": [{"name": "Wheel"}]},
    {"name": "Bus", "tag": "trafficCar", "behaviours": [
      {"class": "BoxCollider", "size": [3, 3, 10]},
      {"class": "trafficCar", "speed": 5},
      {"class": "JustOneHeavyVechileOnScene"}]}
  ]}
]})";

class Traffic : public ::testing::Test {
protected:
    // The heading is applied to the last root after cloning, so this relies on a new clone being
    // appended at the end of the roots.
    zel::GameObject* spawn(const char* name, Vec3 at, double heading = 0) {
        zel::GameObject* tpl = tw.find(std::string("/Templates/") + name);
        return tw->instantiate(*tpl, &at, nullptr) ? place(tw->roots().back(), heading) : nullptr;
    }
    static zel::GameObject* place(zel::GameObject* o, double heading) {
        o->transform().setEulerAngles({0, heading, 0});
        return o;
    }
    zel::test::TestWorld tw;
};

TEST_F(Traffic, DrivesAlongItsOwnForwardAxisAndStopsOnTheMessageOrTheFlag) {
    ASSERT_TRUE(tw.loadText(kTraffic)) << tw.lastError();
    zel::GameObject* ahead = spawn("Car", {0, 0, 0});
    zel::GameObject* towards = spawn("Car", {5, 0, 100}, 180);
    tw.advance(1.0);
    // The tolerance is one physics step of travel, 10 * 0.02 = 0.2, plus a little for rounding.
    EXPECT_NEAR(ahead->transform().position().z, 10, 0.21);  // 10 units a second, in whole 0.02 s steps
    // Turned by 180 degrees, the car's forward axis points down z, so it goes from 100 to 90.
    EXPECT_NEAR(towards->transform().position().z, 90, 0.21);
    // Twice 90 degrees a second about the wheel's own x axis.
    EXPECT_LT(zel::angleBetween(ahead->transform().find("Wheel")->localRotation(), zel::Quat::fromEuler(180, 0, 0)), 4);

    // Both ways of stopping overlap here; clearing the flag later tells them apart, since only the
    // car that got the message has lost its speed.
    zel::sendMessage(*ahead, "StopCar");
    UIControl::stopTrafficeCars = true;
    double za = ahead->transform().position().z, zt = towards->transform().position().z;
    tw.advance(0.5);
    EXPECT_EQ(ahead->transform().position().z, za);
    EXPECT_EQ(towards->transform().position().z, zt);
    UIControl::stopTrafficeCars = false;
    tw.advance(0.5);
    EXPECT_EQ(ahead->transform().position().z, za);  // speed 0 from the message
    EXPECT_LT(towards->transform().position().z, zt);
    EXPECT_EQ(ahead->get<trafficCar>()->speed, 0);
    EXPECT_EQ(ahead->get<trafficCar>()->wheelTurnSpeed, 0);
}

TEST_F(Traffic, TwoVehiclesThatRunIntoEachOtherBothDisappear) {
    ASSERT_TRUE(tw.loadText(kTraffic)) << tw.lastError();
    // The first two close at 20 units a second from 30 apart; their 4-unit-long boxes meet at 4
    // apart, after about 1.3 s. The third is 10 to the side, out of reach. Refs are held because
    // they turn false once the object is destroyed.
    zel::Ref<zel::GameObject> a = spawn("Car", {0, 0, 0});
    zel::Ref<zel::GameObject> b = spawn("Car", {0, 0, 30}, 180);
    zel::Ref<zel::GameObject> c = spawn("Car", {10, 0, 0});
    tw.advance(2.0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

TEST_F(Traffic, ASecondHeavyVehicleNeverDrivesButOrdinaryOnesDo) {
    ASSERT_TRUE(tw.loadText(kTraffic)) << tw.lastError();
    zel::Ref<zel::GameObject> first = spawn("Bus", {0, 0, 0});
    // This frame lets the first bus raise the static flag before the second one exists.
    tw.frame();
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    // Six units between centres keeps the 3-wide boxes apart, so a collision cannot explain the
    // removal.
    zel::Ref<zel::GameObject> second = spawn("Bus", {6, 0, 0});
    zel::Ref<zel::GameObject> car = spawn("Car", {-6, 0, 0});
    tw.frames(2);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(car);
}

// Offsets and rotations are paired by index, one pair for each viewpoint.
const char* kCamera = R"({"objects": [
  {"name": "Target", "transform": {"position": [2, 5, 100]}},
  {"name": "Cam", "tag": "MainCamera", "behaviours": [
    {"class": "Camera"},
    {"class": "BIKECamera", "thisTransform": "/Cam", "targetTrans": "/Target",
     "OffectTypes": [[0, 4, -9], [0, 2, -5], [0, 1.7, 0.3]],
     "camRotations": [[14, 0, 0], [9, 0, 0], [4, 0, 0]]}]}
]})";

TEST(ChaseCamera, FollowsCyclesThreeViewpointsAndGlidesBrieflyAfterTheCrash) {
    zel::test::TestWorld tw;
    GamePlayController::isGameEnded = false;
    ASSERT_TRUE(tw.loadText(kCamera)) << tw.lastError();
    tw.frame();
    zel::GameObject* cam = tw.find("/Cam");
    EXPECT_EQ(BIKECamera::Static.get(), cam->get<BIKECamera>());
    // x and z add the offset to the target, 2 + 0 and 100 - 9, while y is the offset's 4 and not 5
    // + 4.
    EXPECT_EQ(cam->transform().position(), (Vec3{2, 4, 91}));  // height is the viewpoint's own
    int seen[4];
    // The index is read before each change, so the fourth read shows the wrap to 0, and the fourth
    // change leaves viewpoint 1 for the position checked below.
    for (int& i : seen) {
        i = BIKECamera::Static->camIndex;
        BIKECamera::Static->ChangeCamera();
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 0);
    tw.frame();
    EXPECT_EQ(cam->transform().position(), (Vec3{2, 2, 95}));

    GamePlayController::isGameEnded = true;
    Vec3 before = cam->transform().position();
    tw.advance(1.0);
    double glide = cam->transform().position().z - before.z;
    // 0.2 a frame (not per second) for the 0.4 s until disableScript, then still.
    EXPECT_GT(glide, 0.2 * 20);
    // At 60 frames a second 0.4 s is about 24 frames, or 4.8 units; the bounds allow 20 to 27
    // frames.
    EXPECT_LT(glide, 0.2 * 27);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 9, 1e-6);
    Vec3 stopped = cam->transform().position();
    tw.advance(0.5);
    EXPECT_EQ(cam->transform().position(), stopped);
    GamePlayController::isGameEnded = false;
}

}  // namespace
