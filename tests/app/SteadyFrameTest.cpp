// A frame of the real SeaCity run that makes and removes no object or behaviour allocates nothing: finds, poses,
// physics, visibility, sounds and drawing reuse what they have. Copying and removing the templates the run spawns
// allocates nothing either once the game has done it before: objects, behaviours and their lists come back from the
// block pool. Allocations are counted by the benchmarks' replacement of operator new, linked into this test program
// too (it only counts), and Bullet's through its allocation hooks.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/gl/Display.h"
#include "platform/scene/SceneManager.h"
#include "ride/AutoRider.h"
#include "ride/GamePlayController.h"
#include "support/AllocationCounter.h"  // bench/support
#include "support/TestWorld.h"

namespace {

using zel::test::TestWorld;

constexpr int kWarmUp = 2700;   // autoplay frames before the stretch
constexpr int kStretch = 3000;  // autoplay frames that must allocate nothing

// The bike rides on after the traffic has gone (the spawners stopped), as in
// the quiet-frame benchmark; only frames that change nothing count.
TEST(SteadyFrame, ARidingFrameThatMakesAndRemovesNothingAllocatesNothing) {
    zel::Random::seed(7);
    TestWorld tw;
    zel::Prefs::setInt("tiltPlayTimes", 3);  // the tutorial goes at once
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    tw.frames(60);
    auto* gc = tw.get<GamePlayController>("/GameController");
    ASSERT_NE(gc, nullptr);
    for (int i = 0; i < 12; ++i) gc->TrafficeIncrement(1 << 30);  // no traffic step left to restart them
    gc->cancelAll();
    for (zel::GameObject* v : tw->findAllByTag("trafficCar")) tw->destroy(*v);
    tw.frames(120);
    const zel::NullAudioBackend* log = zel::Audio::of(tw.world()).recorder();
    ASSERT_NE(log, nullptr);
    int steady = 0;
    std::size_t soundsBefore = log->events().size();
    for (int i = 0; i < 300 && !GamePlayController::isGameEnded; ++i) {
        std::uint64_t changes = tw->madeOrRemoved();
        long long before = zel::bench::allocationCount();
        tw.frame();
        long long made = zel::bench::allocationCount() - before;
        if (tw->madeOrRemoved() != changes) continue;  // it made or removed something
        ++steady;
        EXPECT_EQ(made, 0) << "frame " << i;
    }
    EXPECT_GT(steady, 200);
    EXPECT_GT(log->events().size(), soundsBefore);  // the engine's pitch follows the ride: sounds were recorded
}

// What the run copies while it plays (traffic, coin groups, pickups, palms), each copied and removed as the
// spawners and the bike do; after a few rounds a round allocates nothing. No frame runs in between, so no body
// reaches the physics (its own allocations are not counted here).
TEST(SteadyFrame, CopyingAndRemovingTheRunsTemplatesAllocatesNothingOnceWarm) {
    zel::Random::seed(7);
    TestWorld tw;
    zel::Prefs::setInt("tiltPlayTimes", 3);
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    tw.frames(60);
    const char* names[] = {"CarRed",   "VanWhite",       "Bus",        "CarOncoming", "CarYellow",
                           "CarGreen", "CoinLine",       "CoinZigzag", "CoinArc",     "CoinDiagonal",
                           "Magnet",   "InstantNitrous", "PalmTall",   "PalmShort"};
    const zel::Vec3 away{0, -50, -2000};
    const zel::Quat still = zel::Quat::identity();
    for (const char* name : names) {
        zel::GameObject* original = tw.find(std::string("/Templates/") + name);
        ASSERT_NE(original, nullptr) << name;
        long long made = 0;
        for (int round = 0; round < 4; ++round) {
            long long before = zel::bench::allocationCount();
            // Two at once, as a run holds several of a kind.
            zel::GameObject* a = tw->instantiate(*original, &away, &still);
            zel::GameObject* b = tw->instantiate(*original, &away, &still);
            ASSERT_TRUE(a && b && a->activeInHierarchy()) << name;
            tw->destroy(*a);
            tw->destroy(*b);
            tw->processRemovals();
            made = zel::bench::allocationCount() - before;
        }
        EXPECT_EQ(made, 0) << name;
    }
}

// The bot plays SeaCity as `--autoplay` does, drawn headless. The first stretch warms what the game keeps: the block
// pool fills to what the run holds at once, the physics' and the frame's lists reach their size, the buttons are first
// pressed. Then a long stretch of play allocates nothing (Bullet's allocations counted too): traffic, coins, pickups
// and road blocks copied and removed, close calls, sounds, texts and tweens.
TEST(SteadyFrame, AutoplayPastTheWarmUpAllocatesNothingWhileItSpawns) {
    TestWorld tw;
    zel::setUpDisplay(tw.world(), zel::DisplayRequest{true, false, 540, 960});  // headless drawing, as the runner's
    zel::Random::seed(12345);
    zel::Prefs::setInt("tiltPlayTimes", 3);
    AutoRider::enabled = true;
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    tw.frames(kWarmUp);
    const std::uint64_t changesBefore = tw->madeOrRemoved();
    const int loads = tw->scenes().loadsDone();
    long long total = 0;
    std::string where;
    for (int i = 0; i < kStretch; ++i) {
        long long before = zel::bench::allocationCount();
        tw.frame();
        long long made = zel::bench::allocationCount() - before;
        total += made;
        if (made) where += " " + std::to_string(kWarmUp + i) + ":" + std::to_string(made);
    }
    AutoRider::enabled = false;
    EXPECT_FALSE(GamePlayController::isGameEnded) << "the bot rode the whole stretch";
    EXPECT_EQ(tw->scenes().loadsDone(), loads);
    EXPECT_GT(tw->madeOrRemoved() - changesBefore, 100u) << "the stretch spawned and removed";
    EXPECT_EQ(total, 0) << "frame:allocations" << where;
}

// A body that appears mid-run (a vehicle entering the road) takes what the
// physics made ahead at the load: its slot, its entry in the dynamics, room in
// the pair lists. Its first step and every later one allocate nothing.
TEST(SteadyFrame, ABodyAppearingAfterTheLoadCostsThePhysicsNoAllocation) {
    using namespace zel;
    World world;
    world.addModule(std::make_unique<PhysicsWorld>());
    PhysicsWorld& physics = PhysicsWorld::of(world);
    auto solid = [&](const char* name, Vec3 at, int group, int mask) -> GameObject& {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto* c = o.add<BoxCollider>();
        c->contactGroup = group;
        c->contactMask = mask;
        return o;
    };
    // A simulated rider (so the dynamics world is there) and traffic meeting it.
    GameObject& rider = solid("Rider", {0, 0.6, 0}, 2, -1);
    rider.add<RigidBody>()->useGravity = false;
    for (int i = 0; i < 6; ++i) solid("Car", {-5, 0.5, 6.0 * i}, 4, 6).add<RigidBody>()->isKinematic = true;
    physics.sceneLoaded(world);
    for (int i = 0; i < 5; ++i) physics.physicsStep(world, Clock::kFixedStep);

    // A car enters beside the rider (so it joins the dynamics), enabled inside the counted span, and rides past it.
    // Bullet's memory (proxies, tree nodes, pair cache, contact manifolds) comes from the block pool, counted here
    // when the pool takes it from the heap: the first car that ever enters warms it, the next costs nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first car (warming the pool)" : "the next car");
        GameObject& car = solid("Car", {0.5, 0.6, 0}, 4, 6);
        auto* collider = car.get<BoxCollider>();
        auto* body = car.add<RigidBody>();
        body->isKinematic = true;
        collider->setEnabled(false);
        body->setEnabled(false);
        long long before = zel::bench::allocationCount();
        collider->setEnabled(true);
        body->setEnabled(true);
        physics.physicsStep(world, Clock::kFixedStep);
        if (round == 1) { EXPECT_EQ(zel::bench::allocationCount() - before, 0) << "the first step"; }
        EXPECT_TRUE(physics.touching(*collider, *rider.get<BoxCollider>()));
        before = zel::bench::allocationCount();
        for (int i = 0; i < 30; ++i) {
            car.transform().setPosition(car.transform().position() + Vec3{0, 0, 0.5});
            physics.physicsStep(world, Clock::kFixedStep);
        }
        if (round == 1) { EXPECT_EQ(zel::bench::allocationCount() - before, 0) << "the steps after"; }
        EXPECT_FALSE(physics.touching(*collider, *rider.get<BoxCollider>()));
        world.destroy(car);
        world.processRemovals();
        physics.physicsStep(world, Clock::kFixedStep);
    }
}

}  // namespace
