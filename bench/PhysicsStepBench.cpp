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

// The scaling curve of the physics step alone, on a road as the game builds
// it: N vehicles (kinematic bodies moved by position, traffic meeting the
// rider and traffic) each with a close-call zone, N coins and road segments
// (triggers without a body, meeting the rider only), the rider among them and
// a simulated buoy on its post beside the road, all on a fixed 400-unit
// stretch. Must grow no faster than the vehicles.
constexpr int kRider = 1 << 1, kVehicles = 1 << 2, kTriggers = 1 << 3;

void buildStretch(World& world, int vehicles) {
    GameObject& rider = world.createObject("Rider");
    rider.transform().setPosition({0, 0.6, 0});
    collider(rider, {0.8, 1.6, 2.5}, false, true, kRider, -1);
    rider.add<RigidBody>()->isKinematic = true;
    rider.add<Mover>()->velocity = {0, 0, 30};
    GameObject& post = world.createObject("Post");
    post.transform().setPosition({-20, -0.3, 50});
    collider(post, {3, 0.6, 3}, false, false, 1, -1);
    GameObject& buoy = world.createObject("Buoy");
    buoy.transform().setPosition({-20, 0.6, 50});
    collider(buoy, {1.2, 1.2, 1.2}, false, false, 1, -1);
    auto* b = buoy.add<RigidBody>();
    b->freezePositionX = b->freezePositionZ = true;
    b->freezeRotationX = b->freezeRotationY = b->freezeRotationZ = true;
    for (int s = 0; s < 4; ++s) {
        GameObject& seg = world.createObject("RoadSegment");
        seg.transform().setPosition({0, 2, 125.0 * s});
        collider(seg, {20, 4, 125}, true, true, kTriggers, kRider);
    }
    double spacing = 400.0 / vehicles;
    for (int i = 0; i < vehicles; ++i) {
        GameObject& car = world.createObject("Car");
        car.transform().setPosition({-4.5 + 3.0 * (i % 4), 0.8, 10.0 + spacing * i});
        collider(car, {2, 1.6, 4.5}, false, true, kVehicles, kRider | kVehicles);
        car.add<RigidBody>()->isKinematic = true;
        car.add<Mover>()->velocity = {0, 0, 8.0 + (i % 5)};
        GameObject& zone = world.createObject("CloseCallZone", &car);
        collider(zone, {6.8, 2, 22.5}, true, true, kTriggers, kRider);
        GameObject& coin = world.createObject("Coin");
        coin.transform().setPosition({-4.5 + 3.0 * ((i + 2) % 4), 0.8, 5.0 + spacing * i});
        collider(coin, {1.6, 7, 1.6}, true, true, kTriggers, kRider);
    }
}

void BM_PhysicsStepScaling(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = addPhysics(world);
    buildStretch(world, static_cast<int>(state.range(0)));
    physics.sceneLoaded(world);
    for (int i = 0; i < 60; ++i) world.tick(Clock::kFixedStep);
    for (auto _ : state) world.tick(Clock::kFixedStep);
    state.counters["vehicles"] = static_cast<double>(state.range(0));
    state.counters["pairs"] = static_cast<double>(physics.testedPairs());
}

}  // namespace

BENCHMARK(BM_PhysicsStepScaling)->Unit(benchmark::kMicrosecond)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400);
BENCHMARK(BM_PhysicsStepMasked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepUnmasked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepContactsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastFromCameraRange500)->Unit(benchmark::kMicrosecond);
