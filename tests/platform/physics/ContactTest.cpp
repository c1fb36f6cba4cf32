// Contacts and triggers: once per pair, in the step the pair first touches,
// to both sides, and silent ends when a collider goes away.
#include "PhysicsFixture.h"

namespace zel::test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, VelocityDrivenBodyHittingAFrozenBodyBeginsOneContact) {
    GameObject& bike = box("Bike", {0, 0, 0});
    body(bike);
    bike.add<Driver>()->velocity = {0, 0, 5};
    GameObject& car = box("Car", {0, 0, 3});
    freezeAll(body(car));
    recorder(bike);
    recorder(car);
    step(60);  // pressed against the car for most of a second
    EXPECT_EQ(count("Bike contact Car"), 1);
    EXPECT_EQ(count("Car contact Bike"), 1);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_DOUBLE_EQ(car.transform().position().z, 3.0);  // frozen: pushed nowhere
    EXPECT_LT(bike.transform().position().z, 2.1);        // and the bike did not pass through it
}

TEST_F(Contacts, ContactIsReportedInTheStepTheBoxesFirstOverlap) {
    // 0.5 per step from z = 0: the faces meet at z = 2, so the step that ends at
    // z = 2.5 is the first with an overlap.
    GameObject& bike = box("Bike", {0, 0, 0});
    body(bike);
    bike.add<Driver>()->velocity = {0, 0, 25};
    GameObject& car = box("Car", {0, 0, 3});
    freezeAll(body(car));
    recorder(bike);
    int steps = 0;
    while (journal.empty() && steps < 20) {
        step();
        ++steps;
    }
    EXPECT_EQ(steps, 5);
}

// Two vehicles moved by position, both with every axis frozen.
TEST_F(Contacts, TwoPositionDrivenFrozenBodiesAreBothToldEvenWhenTheFirstRemovesItself) {
    for (auto then : {ContactRecorder::Then::Nothing, ContactRecorder::Then::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(then));
        journal.clear();
        GameObject& a = box("CarA", {0, 0, 0});
        freezeAll(body(a));
        auto* drive = a.add<Driver>();
        drive->byPosition = true;
        drive->velocity = {0, 0, 10};
        GameObject& b = box("CarB", {0, 0, 4});
        freezeAll(body(b));
        recorder(a).then = then;
        recorder(b).then = then;
        Ref<GameObject> refs[] = {&a, &b};
        step(30);
        EXPECT_EQ(count("CarA contact CarB"), 1);
        EXPECT_EQ(count("CarB contact CarA"), 1);
        EXPECT_EQ(journal.size(), 2u);
        for (const auto& r : refs)
            if (r) world.destroy(*r);
        step();
    }
}

TEST_F(Contacts, TriggerIsEnteredAndLeftOnceByABodyPassingThrough) {
    GameObject& bike = box("Bike", {0, 0, 0});
    body(bike, true).setVelocity({0, 0, 10});
    GameObject& coin = box("Coin", {0, 0, 5}, {1, 1, 1}, true);
    recorder(bike);
    recorder(coin);
    step(100);  // from z = 0 to z = 20
    std::vector<std::string> want{"Bike enter Coin", "Coin enter Bike", "Bike exit Coin", "Coin exit Bike"};
    EXPECT_EQ(journal, want);
}

TEST_F(Contacts, ColliderDisabledInItsOwnCallbackSendsNoExitAndHearsNothingMore) {
    GameObject& bike = box("Bike", {0, 0, 0});
    body(bike, true).setVelocity({0, 0, 10});
    GameObject& coin = box("Coin", {0, 0, 5}, {1, 1, 1}, true);
    GameObject& wall = box("Wall", {0, 0, 12});
    recorder(bike).then = ContactRecorder::Then::DisableCollider;
    recorder(coin);
    recorder(wall);
    step(100);
    // The coin's side still had its turn: its own collider was enabled.
    std::vector<std::string> want{"Bike enter Coin", "Coin enter Bike"};
    EXPECT_EQ(journal, want);
}

TEST_F(Contacts, ABoxGrownAroundAnotherReportsEnterAtTheNextStep) {
    GameObject& bike = box("Bike", {0, 0, 0});
    body(bike, true);
    GameObject& coin = box("Coin", {3, 0, 0}, {1, 1, 1}, true);
    auto* trigger = coin.get<BoxCollider>();
    recorder(coin);
    step(3);
    EXPECT_TRUE(journal.empty());
    trigger->size = {9, 9, 9};  // the magnet is on
    step();
    EXPECT_EQ(journal, std::vector<std::string>{"Coin enter Bike"});
    trigger->size = {1, 1, 1};
    step();
    EXPECT_EQ(journal.back(), "Coin exit Bike");
}

TEST_F(Contacts, StaticColliderTeleportedAroundABodyReportsEnter) {
    GameObject& bike = box("Bike", {0, 0, 100});
    body(bike, true);
    GameObject& coin = box("Coin", {0, 0, 0}, {1, 1, 1}, true);
    recorder(coin);
    step();
    coin.transform().setPosition({0, 0.5, 100.2});  // outside the physics step
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_EQ(journal, std::vector<std::string>{"Coin enter Bike"});
}

TEST_F(Contacts, ChildColliderMovesWithItsBodyAndTellsBothObjects) {
    GameObject& bike = world.createObject("Bike");
    body(bike, true).setVelocity({0, 0, 10});
    GameObject& hull = box("Hull", {0, 0.5, 0}, {1, 1, 2}, false, &bike);
    GameObject& wall = box("Wall", {0, 0.5, 10});
    recorder(bike);
    recorder(hull);
    recorder(wall);
    step(100);
    EXPECT_EQ(count("Bike contact Wall"), 1);
    EXPECT_EQ(count("Hull contact Wall"), 1);
    EXPECT_EQ(count("Wall contact Hull"), 1);
    EXPECT_EQ(physics->touching(*hull.get<BoxCollider>(), *wall.get<BoxCollider>()), false);  // long past it
}

TEST_F(Contacts, RemovedOrDeactivatedCollidersEndTheirPairsSilently) {
    enum { DestroyObject, Deactivate, DestroyCollider, DisableCollider };
    for (int how : {DestroyObject, Deactivate, DestroyCollider, DisableCollider}) {
        SCOPED_TRACE(how);
        journal.clear();
        GameObject& bike = box("Bike", {0, 0, 0});
        body(bike, true);
        GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        Ref<GameObject> zoneRef(&zone);
        recorder(bike);
        recorder(zone);
        step();
        ASSERT_EQ(journal.size(), 2u);
        if (how == DestroyObject) world.destroy(zone);
        if (how == Deactivate) zone.setActive(false);
        if (how == DestroyCollider) world.destroy(*zone.get<BoxCollider>());
        if (how == DisableCollider) zone.get<BoxCollider>()->setEnabled(false);
        step(3);
        EXPECT_EQ(journal.size(), 2u);
        world.destroy(bike);
        if (zoneRef) world.destroy(*zoneRef);
        step();
    }
}

TEST_F(Contacts, MasksLeaveOutPairsNobodyListensTo) {
    // Traffic against the road: neither lists the other's group.
    constexpr int kRoad = 1 << 1, kTraffic = 1 << 2, kBike = 1 << 3;
    GameObject& road = box("Road", {0, -0.5, 0}, {10, 1, 100});
    road.get<BoxCollider>()->contactGroup = kRoad;
    road.get<BoxCollider>()->contactMask = kBike;
    GameObject& car = world.createObject("Car");
    auto* carBox = car.add<BoxCollider>();
    carBox->contactGroup = kTraffic;
    carBox->contactMask = kBike;
    freezeAll(body(car));
    GameObject& other = box("Static", {0, 0, 0});  // static against the road: never tested
    recorder(car);
    step();
    EXPECT_EQ(physics->testedPairs(), 0u);
    EXPECT_TRUE(journal.empty());
    // The bike's group is in both masks: it meets the road and the car.
    GameObject& bike = box("Bike", {0, 0.2, 0});
    bike.get<BoxCollider>()->contactGroup = kBike;
    body(bike, true);
    step();
    EXPECT_EQ(physics->testedPairs(), 3u);  // road, car, and the default-masked static box
    EXPECT_EQ(journal, std::vector<std::string>{"Car contact Bike"});
    (void)other;
}

// What a collider meets can change at any step: its masks, or the body it
// moves with. Each change takes effect at the next step, both ways.
TEST_F(Contacts, MasksAndBodiesChangedMidRunTakeEffectAtTheNextStep) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 2, 4}, true);
    auto* zoneBox = zone.get<BoxCollider>();
    zoneBox->contactMask = 0;
    GameObject& bike = box("Bike", {0, 0, 0});
    body(bike, true);
    recorder(zone);
    step(2);
    EXPECT_TRUE(journal.empty());
    zoneBox->contactMask = -1;
    step(2);
    zoneBox->contactMask = 0;
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone enter Bike", "Zone exit Bike"}));
    // Without its body the bike is static: a static zone no longer meets it.
    journal.clear();
    zoneBox->contactMask = -1;
    step();
    bike.get<RigidBody>()->setEnabled(false);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone enter Bike", "Zone exit Bike"}));
    journal.clear();
    bike.get<RigidBody>()->setEnabled(true);
    step();
    EXPECT_EQ(journal, std::vector<std::string>{"Zone enter Bike"});
}

}  // namespace
}  // namespace zel::test
