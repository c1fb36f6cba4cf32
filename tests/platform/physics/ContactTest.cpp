// Contacts and triggers: once per pair, in the step the pair first touches,
// to both sides, and silent ends when a collider goes away.
#include "PhysicsFixture.h"

namespace zel::test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, VelocityDrivenBodyHittingAFrozenBodyBeginsOneContact) {
    GameObject& bike = box("Bike", {0, 0, 0});
    RigidBody& rb = body(bike);
    GameObject& car = box("Car", {0, 0, 3});
    freezeAll(body(car));
    recorder(bike);
    recorder(car);
    for (int i = 0; i < 60; ++i) {
        rb.setVelocity({0, 0, 5});
        step();
    }
    EXPECT_EQ(count("Bike contact Car"), 1);
    EXPECT_EQ(count("Car contact Bike"), 1);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_DOUBLE_EQ(car.transform().position().z, 3.0);  // frozen: pushed nowhere
}

}  // namespace
}  // namespace zel::test
