// One physics step of a busy stretch of road: 100 bodies (the bike, driven by
// velocity, and 99 vehicles moved by position with every axis frozen) and 200
// coin triggers, over a solid road. "masked" gives the road, traffic and coins
// masks that pair them with the bike only (as the game does); "unmasked"
// leaves every collider at the defaults.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/picking/Picking.h"
#include "platform/render/Camera.h"

namespace {

using namespace zel;

constexpr int kBike = 1 << 1, kRoad = 1 << 2, kTraffic = 1 << 3, kCoin = 1 << 4;

// Drives its object; past the end of the stretch it starts again, so every
// measured step sees the same kind of road.
class Mover final : public Behaviour {
public:
    Vec3 velocity;
    void onPhysicsStep() override {
        Vec3 p = transform().position();
        if (p.z > 500) transform().setPosition({p.x, p.y, p.z - 500});
        if (auto* b = get<RigidBody>(); b && b->simulated()) b->setVelocity(velocity);
        else transform().setPosition(transform().position() + velocity * Clock::kFixedStep);
    }
};

BoxCollider& collider(GameObject& o, Vec3 size, bool trigger, bool masked, int group, int mask) {
    auto* c = o.add<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (masked) {
        c->contactGroup = group;
        c->contactMask = mask;
    }
    return *c;
}

void buildRoad(World& world, bool masked, bool bikeSimulated = true) {
    GameObject& road = world.createObject("Road");
    road.transform().setPosition({0, -0.5, 200});
    collider(road, {12, 1, 600}, false, masked, kRoad, kBike);

    GameObject& bike = world.createObject("Bike");
    bike.transform().setPosition({0, 0.6, 0});
    collider(bike, {0.6, 1.2, 2}, false, masked, kBike, -1);
    auto* rb = bike.add<RigidBody>();
    rb->useGravity = false;
    rb->isKinematic = !bikeSimulated;
    rb->freezePositionY = true;
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    bike.add<Mover>()->velocity = {0, 0, 30};

    for (int i = 0; i < 99; ++i) {
        GameObject& car = world.createObject("Car");
        car.setTag("Traffic");
        car.transform().setPosition({-4.5 + 3.0 * (i % 4), 0.8, 20.0 + 6.0 * i});
        collider(car, {2, 1.6, 4.5}, false, masked, kTraffic, kBike);
        auto* b = car.add<RigidBody>();
        b->freezePositionX = b->freezePositionY = b->freezePositionZ = true;
        b->freezeRotationX = b->freezeRotationY = b->freezeRotationZ = true;
        car.add<Mover>()->velocity = {0, 0, 12};
    }
    for (int i = 0; i < 200; ++i) {
        GameObject& coin = world.createObject("Coin");
        coin.transform().setPosition({-4.5 + 3.0 * (i % 4), 0.8, 5.0 + 2.5 * i});
        collider(coin, {0.8, 0.8, 0.8}, true, masked, kCoin, kBike);
    }
}

PhysicsWorld& addPhysics(World& world) {
    auto owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld& physics = *owned;
    world.addModule(std::move(owned));
    return physics;
}

void physicsStep(benchmark::State& state, bool masked, bool bikeSimulated = true) {
    World world;
    PhysicsWorld& physics = addPhysics(world);
    buildRoad(world, masked, bikeSimulated);
    world.tick(Clock::kFixedStep);  // settle: first pairs found
    for (auto _ : state) world.tick(Clock::kFixedStep);
    state.counters["pairs"] = static_cast<double>(physics.testedPairs());
}

void BM_PhysicsStepMasked(benchmark::State& s) { physicsStep(s, true); }
void BM_PhysicsStepUnmasked(benchmark::State& s) { physicsStep(s, false); }
// A kinematic bike: no simulated body, so no dynamics step; what is left is
// the engine's own pass (bodies, boxes, exact pair tests, dispatch).
void BM_PhysicsStepContactsOnly(benchmark::State& s) { physicsStep(s, true, false); }

void BM_RaycastFromCameraRange500(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = addPhysics(world);
    buildRoad(world, true);
    world.tick(Clock::kFixedStep);
    GameObject& cam = world.createObject("Camera");
    cam.transform().setPosition({0, 3, -6});
    Camera* c = cam.add<Camera>();
    for (auto _ : state) benchmark::DoNotOptimize(raycastFromCamera(physics, *c, 270, 480, 500));
}

}  // namespace

BENCHMARK(BM_PhysicsStepMasked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepUnmasked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepContactsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastFromCameraRange500)->Unit(benchmark::kMicrosecond);
