// Far down the road the numbers stay exact: a body at z = 1 000 000 moves as
// far per step as one at z = 0, and its triggers fire in the same step.
#include "PhysicsFixture.h"

namespace zel::test {
namespace {

using FarRoad = PhysicsTest;

struct Ride {
    std::vector<double> perStep;
    int enterStep = -1;
};

// 20 units per second for 60 steps; a coin 10.3 ahead of the start.
Ride ride(World& world, double startZ, bool kinematic, bool byPosition) {
    GameObject& bike = world.createObject("Bike");
    bike.transform().setPosition({0, 0, startZ});
    bike.add<BoxCollider>();
    RigidBody* rb = bike.add<RigidBody>();
    rb->isKinematic = kinematic;
    rb->useGravity = false;
    auto* drive = bike.add<Driver>();
    drive->velocity = {0, 0, 20};
    drive->byPosition = byPosition;
    GameObject& coin = world.createObject("Coin");
    coin.transform().setPosition({0, 0, startZ + 10.3});
    auto* trigger = coin.add<BoxCollider>();
    trigger->isTrigger = true;
    std::vector<std::string> journal;
    auto* rec = coin.add<ContactRecorder>();
    rec->journal = &journal;
    Ride run;
    for (int i = 0; i < 60; ++i) {
        world.tick(Clock::kFixedStep);
        if (run.enterStep < 0 && !journal.empty()) run.enterStep = i;
    }
    for (std::size_t i = 1; i < drive->stepZ.size(); ++i) run.perStep.push_back(drive->stepZ[i] - drive->stepZ[i - 1]);
    world.destroy(bike);
    world.destroy(coin);
    world.tick(0);
    return run;
}

TEST_F(FarRoad, DistancePerStepAndTriggerStepAreTheSameAtAMillion) {
    struct Case {
        const char* name;
        bool kinematic, byPosition;
    } cases[] = {{"dynamic, by velocity", false, false},
                 {"kinematic, by velocity", true, false},
                 {"kinematic, by position", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ride nearRun = ride(world, 0, c.kinematic, c.byPosition);
        Ride farRun = ride(world, 1'000'000, c.kinematic, c.byPosition);
        ASSERT_EQ(nearRun.perStep.size(), farRun.perStep.size());
        ASSERT_FALSE(nearRun.perStep.empty());
        for (std::size_t i = 0; i < nearRun.perStep.size(); ++i) {
            EXPECT_NEAR(nearRun.perStep[i], 0.4, 1e-9) << "step " << i;
            EXPECT_NEAR(farRun.perStep[i], 0.4, 1e-9) << "step " << i;
        }
        // The coin's near face is at 9.8, the bike's front at z + 0.5: overlap past z = 9.3, the 24th step.
        EXPECT_EQ(nearRun.enterStep, 23);
        EXPECT_EQ(farRun.enterStep, nearRun.enterStep);
    }
}

}  // namespace
}  // namespace zel::test
