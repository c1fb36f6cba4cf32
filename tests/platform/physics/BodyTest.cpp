// Rigid bodies: gravity and solid response, freezing, position-driven bodies
// pushing simulated ones, bodies added at run time, and scene fields.
#include "PhysicsFixture.h"

#include "platform/scene/SceneManager.h"

namespace zel::test {
namespace {

using Bodies = PhysicsTest;

// Builds small worlds out of boxes and bodies, runs fixed steps of 0.02 s, and checks positions,
// velocities and the contact journal against values worked out by hand. A box without an enabled
// RigidBody is static, and static boxes are not tested against each other. Body and transform
// share one position: a change to either carries over to the other. A journal entry stands for the
// start of a touch, so resting on something adds no more.
TEST_F(Bodies, AFallingBodyLandsOnTheRoadAndTouchesItOnce) {
    box("Road", {0, -0.5, 0}, {10, 1, 10});
    GameObject& bike = box("Bike", {0, 3, 0});
    RigidBody& rb = body(bike, false, true);
    // The rotation is compared exactly with identity at the end, so the landing must not be able
    // to tip the box at all.
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    recorder(bike);
    step(150);
    // The road is 1 high and centred at -0.5, so its top is at 0 and the centre of the unit box
    // comes to rest at 0.5.
    EXPECT_NEAR(bike.transform().position().y, 0.5, 0.02);
    EXPECT_NEAR(rb.velocity().y, 0.0, 0.05);
    EXPECT_EQ(journal, std::vector<std::string>{"Bike contact Road"});
    EXPECT_EQ(bike.transform().rotation(), Quat::identity());
}

TEST_F(Bodies, FrozenAxesNeverMoveUnderThePhysics) {
    GameObject& bike = box("Bike", {1, 2, 3});
    RigidBody& rb = body(bike, false, true);
    rb.freezePositionY = true;
    rb.setVelocity({1, 5, 2});  // the frozen part is dropped
    EXPECT_EQ(rb.velocity(), (Vec3{1, 0, 2}));
    // x goes from 1 to 1 + 1 = 2 and z from 3 to 3 + 2 = 5. y is compared without a tolerance of
    // its own, as gravity must not touch a frozen axis.
    step(50);  // one second, gravity on
    Vec3 p = bike.transform().position();
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    EXPECT_NEAR(p.x, 2.0, 1e-9);
    EXPECT_NEAR(p.z, 5.0, 1e-9);
}

TEST_F(Bodies, KinematicMovePositionPushesASimulatedBody) {
    GameObject& pusher = box("Pusher", {0, 0, 0});
    RigidBody& k = body(pusher, true);
    GameObject& crate = box("Crate", {0, 0, 1.5});
    RigidBody& c = body(crate);
    // Keeps the crate in the pusher's path, so it can give way only along z.
    c.freezePositionX = c.freezePositionY = true;
    for (int i = 1; i <= 50; ++i) {
        // The target is an absolute position, not an offset. The faces start 0.5 apart, so the
        // pusher reaches the crate after about 10 of its 0.05 moves.
        k.movePosition({0, 0, 0.05 * i});
        step();
    }
    EXPECT_NEAR(pusher.transform().position().z, 2.5, 1e-9);  // exactly where it was sent
    EXPECT_GT(crate.transform().position().z, 2.5);           // pushed ahead of it
}

// A kinematic body joins the dynamics only near a simulated one: coming from
// afar by its target, by its velocity, or set down beside it by its transform,
// it still pushes from the first step it reaches it.
TEST_F(Bodies, AKinematicBodyFromAfarPushesAsOneThatWasAlwaysNear) {
    enum How { Target, Velocity, Teleport };
    for (How how : {Target, Velocity, Teleport}) {
        SCOPED_TRACE(static_cast<int>(how));
        double x = 10.0 * static_cast<int>(how);
        GameObject& pusher = box("Pusher", {x, 0, -20});
        RigidBody& k = body(pusher, true);
        GameObject& crate = box("Crate", {x, 0, 1.5});
        RigidBody& c = body(crate);
        c.freezePositionX = c.freezePositionY = true;
        if (how == Velocity) k.setVelocity({0, 0, 30});
        if (how == Teleport) pusher.transform().setPosition({x, 0, 0.4});
        for (int i = 1; i <= 60; ++i) {
            if (how == Target) k.movePosition({x, 0, -20 + 0.5 * i});
            if (how == Teleport) k.movePosition({x, 0, 0.4 + 0.05 * i});
            step();
        }
        EXPECT_GT(crate.transform().position().z, pusher.transform().position().z + 0.9);  // ahead, not passed
        EXPECT_GT(crate.transform().position().z, 3.0);
    }
}

TEST_F(Bodies, TransformAndBodyStayInStepBothWays) {
    GameObject& car = box("Car", {0, 0, 0});
    RigidBody& rb = body(car, true);
    rb.setVelocity({0, 0, 10});
    // 10 units per second * 0.02 s * 10 steps = 2.
    step(10);
    EXPECT_NEAR(car.transform().position().z, 2.0, 1e-12);
    car.transform().setPosition({5, 0, 100});  // teleport by transform
    // The teleport keeps the velocity, so this step adds 0.2 to the new z of 100.
    step();
    EXPECT_NEAR(car.transform().position().z, 100.2, 1e-12);
    EXPECT_NEAR(rb.position().x, 5.0, 1e-12);
    rb.setPosition({0, 0, 0});
    // No step lies between the two lines: setPosition on the body must reach the transform at
    // once.
    EXPECT_EQ(car.transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(Bodies, ABodyAddedAtRunTimeMakesItsCollidersPairWithStaticOnes) {
    GameObject& car = world.createObject("Car");
    // The collider sits on a child of Car. It overlaps Zone from the start, as Hull spans z from
    // -0.5 to 0.5 and Zone from 0 to 1.
    box("Hull", {0, 0, 0}, {1, 1, 1}, false, &car);
    box("Zone", {0, 0, 0.5}, {1, 1, 1}, true);
    recorder(car);
    step(2);
    EXPECT_TRUE(journal.empty());  // static against static: never tested
    freezeAll(body(car));          // the vehicle adds its own, frozen
    step();
    EXPECT_EQ(journal, std::vector<std::string>{"Car enter Zone"});
    car.get<RigidBody>()->setEnabled(false);  // static again: the pair is gone, silently
    step();
    // The count stays at 1, so turning the body off sent no exit to Car.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Bodies, FieldsLoadFromAScene) {
    registerPhysicsBehaviours();
    std::string err;
    ASSERT_TRUE(world.scenes().loadText(R"({"name": "T", "objects": [
        {"name": "Bike", "transform": {"position": [0, 0, 0]}, "behaviours": [
            {"class": "RigidBody", "isKinematic": true, "useGravity": false, "freezeRotationY": true},
            {"class": "BoxCollider", "center": [0, 0.5, 0], "size": [0.6, 1, 2], "contactGroup": 8}]},
        {"name": "Coin", "transform": {"position": [0, 0.5, 0.5]}, "behaviours": [
            {"class": "BoxCollider", "isTrigger": true}]}]})",
                                        "T", &err))
        << err;
    GameObject* bike = world.findByName("Bike");
    ASSERT_NE(bike, nullptr);
    auto* c = bike->get<BoxCollider>();
    // The collider must find the body on its own object after loading, whatever other fields the
    // scene sets.
    EXPECT_EQ(c->attachedRigidBody(), bike->get<RigidBody>());
    EXPECT_TRUE(bike->get<RigidBody>()->freezeRotationY);
    EXPECT_EQ(c->worldCenter(), (Vec3{0, 0.5, 0}));
    // The pair is found during a step, so touching is asked only after one. The bike's box spans y
    // from 0 to 1 and z from -1 to 1, and the coin, a unit box at (0, 0.5, 0.5), lies within both
    // ranges.
    step();
    EXPECT_TRUE(physics->touching(*c, *world.findByName("Coin")->get<BoxCollider>()));
}

}  // namespace
}  // namespace zel::test
