// Road segments: leapfrogging, the half-second block, the crash keeping a
// segment blocked, and the self-cloning segment.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "ride/RoadGenerator.h"
#include "ride/RoadGeneratorNew.h"
#include "ride/playerBIKEControl.h"
#include "support/TestWorld.h"

namespace {

using zel::Vec3;

// Two segments 100 long naming each other, and a body tagged like the bike
// that the test moves by hand. RoadB starts off-centre to show the re-centring.
std::string roadScene(const char* cls, double blockDistance) {
    std::string seg = std::string(R"({"class": ")") + cls + R"(", "BlockDistance": )" + std::to_string(blockDistance);
    return R"({"objects": [
      {"name": "RoadA", "transform": {"position": [0, 0, 0]}, "behaviours": [
        {"class": "BoxCollider", "isTrigger": true, "size": [18, 4, 100]},
        )" +
           seg + R"(, "otherRoadBlock": "/RoadB"}]},
      {"name": "RoadB", "transform": {"position": [3, 1, -100], "rotation": [0, 90, 0]}, "behaviours": [
        {"class": "BoxCollider", "isTrigger": true, "size": [18, 4, 100]},
        )" +
           seg + R"(, "otherRoadBlock": "/RoadA"}]},
      {"name": "Bike", "tag": "Player", "transform": {"position": [0, 0, -500]}, "behaviours": [
        {"class": "RigidBody", "isKinematic": true, "useGravity": false},
        {"class": "BoxCollider", "size": [1, 1, 2]}]}
    ]})";
}

class RoadSegments : public ::testing::Test {
protected:
    zel::test::TestWorld tw;
    zel::GameObject* bike() { return tw.find("/Bike"); }
    void putBike(double z) { bike()->transform().setPosition({0, 0.5, z}); }
    // Enough frames for at least one physics step.
    void step() { tw.frames(2); }
};

TEST_F(RoadSegments, EnteringOneMovesTheOtherAheadOnceWithinHalfASecond) {
    ASSERT_TRUE(tw.loadText(roadScene("RoadGenerator", 200))) << tw.lastError();
    int count = RoadGenerator::roadBlockCount;
    putBike(0);
    step();
    zel::GameObject* b = tw.find("/road" + std::to_string(count));
    ASSERT_NE(b, nullptr) << "RoadB renamed after the running number";
    EXPECT_EQ(RoadGenerator::roadBlockCount, count + 1);
    EXPECT_EQ(b->transform().position(), (Vec3{0, 0, 100}));  // x and y re-centred, z + BlockDistance
    EXPECT_NEAR(b->transform().eulerAngles().y, 90, 1e-6);    // keeps its rotation
    EXPECT_TRUE(tw.get<RoadGenerator>("/RoadA")->justOnce);

    // Out and in again within the half second: blocked.
    putBike(-500);
    step();
    putBike(0);
    step();
    EXPECT_EQ(b->transform().position().z, 100);
    EXPECT_EQ(RoadGenerator::roadBlockCount, count + 1);

    // After the half second the segment is ready again.
    putBike(-500);
    tw.advance(0.6);
    EXPECT_FALSE(tw.get<RoadGenerator>("/RoadA")->justOnce);
    putBike(0);
    step();
    EXPECT_EQ(b->transform().position().z, 300);
}

TEST_F(RoadSegments, OnlyTheBikeMovesASegment) {
    ASSERT_TRUE(tw.loadText(roadScene("RoadGenerator", 200))) << tw.lastError();
    bike()->setTag("trafficCar");
    putBike(0);
    step();
    EXPECT_EQ(tw.find("/RoadB")->transform().position().z, -100);
}

TEST_F(RoadSegments, TheCrashKeepsARecentlyUsedSegmentBlocked) {
    ASSERT_TRUE(tw.loadText(roadScene("RoadGenerator", 200))) << tw.lastError();
    putBike(0);
    step();
    playerBIKEControl::gameEnded.raise();
    tw.advance(1.0);
    EXPECT_TRUE(tw.get<RoadGenerator>("/RoadA")->justOnce);
}

TEST_F(RoadSegments, TheCloningSegmentLeavesACopyMovesTheOtherAndGoesAfterTwentySeconds) {
    ASSERT_TRUE(tw.loadText(roadScene("RoadGeneratorNew", 700))) << tw.lastError();
    int count = RoadGeneratorNew::roadBlockCount;
    putBike(0);
    step();
    putBike(-500);  // out again before the copy can report the bike as well
    step();
    zel::GameObject* copy = tw.find("/road" + std::to_string(count));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), (Vec3{0, 0, 0}));
    ASSERT_NE(copy->get<RoadGeneratorNew>(), nullptr);
    EXPECT_FALSE(copy->get<RoadGeneratorNew>()->justOnce);
    EXPECT_EQ(tw.find("/RoadB")->transform().position(), (Vec3{0, 0, 700}));  // the absolute z
    EXPECT_TRUE(tw.logged("Moved"));
    EXPECT_TRUE(tw.logged("Block Moved Position700"));
    EXPECT_EQ(RoadGeneratorNew::roadBlockCount, count + 1);

    tw.advance(19.5);
    EXPECT_NE(tw.find("/RoadA"), nullptr);
    tw.advance(0.6);
    EXPECT_EQ(tw.find("/RoadA"), nullptr);
    EXPECT_NE(tw.find("/road" + std::to_string(count)), nullptr);
}

}  // namespace
