// A frame of the real SeaCity run that makes and removes no object or behaviour allocates nothing: finds, poses,
// physics, visibility, sounds and drawing reuse what they have. Copying and removing the templates the run spawns
// allocates nothing either once the game has done it before: objects, behaviours and their lists come back from the
// block pool. Allocations are counted by a replacement of operator new in this test program (it only counts).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "ride/GamePlayController.h"
#include "support/TestWorld.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// GCC cannot see that new and delete are paired through malloc/free here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using zel::test::TestWorld;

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
        long long before = gAllocations.load();
        tw.frame();
        long long made = gAllocations.load() - before;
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
            long long before = gAllocations.load();
            // Two at once, as a run holds several of a kind.
            zel::GameObject* a = tw->instantiate(*original, &away, &still);
            zel::GameObject* b = tw->instantiate(*original, &away, &still);
            ASSERT_TRUE(a && b && a->activeInHierarchy()) << name;
            tw->destroy(*a);
            tw->destroy(*b);
            tw->processRemovals();
            made = gAllocations.load() - before;
        }
        EXPECT_EQ(made, 0) << name;
    }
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

    // A car enters beside the rider (so it joins the dynamics), enabled inside the counted span.
    GameObject& car = solid("Car", {0.5, 0.6, 0}, 4, 6);
    auto* collider = car.get<BoxCollider>();
    auto* body = car.add<RigidBody>();
    body->isKinematic = true;
    collider->setEnabled(false);
    body->setEnabled(false);
    long long before = gAllocations.load();
    collider->setEnabled(true);
    body->setEnabled(true);
    physics.physicsStep(world, Clock::kFixedStep);
    EXPECT_EQ(gAllocations.load() - before, 0) << "the first step";
    EXPECT_TRUE(physics.touching(*collider, *rider.get<BoxCollider>()));
    before = gAllocations.load();
    for (int i = 0; i < 30; ++i) {
        car.transform().setPosition(car.transform().position() + Vec3{0, 0, 0.5});
        physics.physicsStep(world, Clock::kFixedStep);
    }
    EXPECT_EQ(gAllocations.load() - before, 0) << "the steps after";
    EXPECT_FALSE(physics.touching(*collider, *rider.get<BoxCollider>()));
}

}  // namespace
