// The physics world (a WorldModule): box colliders, rigid bodies, contacts,
// triggers and ray casts. Bullet's double build does the dynamics underneath;
// nothing of it shows here.
//
// One step, after every behaviour's onPhysicsStep:
//  1. bodies follow their transforms (a transform set by a behaviour teleports
//     its body), kinematic and position-driven bodies move as told;
//  2. the dynamics step (only when a simulated body exists), whose poses are
//     written back into the transforms;
//  3. every collider's box is taken from its transform as it now is and the
//     pairs are tested exactly on those boxes, so a pair is reported in the
//     step it first touches (never a step late); the pairs to test come from
//     a sweep along z of the boxes' bounds, only between colliders whose
//     masks agree and that are not both without a body;
//  4. the changes are dispatched, one per pair, to each side whose own collider
//     is still live when its turn comes: onContact when two solid colliders
//     meet, onTriggerEnter / onTriggerExit when either is a trigger. Each side
//     is its collider's object and, when different, its body's object.
// Disabling or removing a collider, or deactivating or destroying its object,
// ends its pairs silently.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldModule.h"
#include "platform/physics/StepPoses.h"

namespace zel {

class BoxCollider;
class RigidBody;
class GameObject;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
    double distance = 0;
};

class PhysicsWorld final : public WorldModule {
public:
    static constexpr double kUnlimited = std::numeric_limits<double>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world's physics (installEngineModules installs it).
    static PhysicsWorld& of(World& world);

    void installed(World& world) override { world_ = &world; }
    void frameStart(World& world) override;
    void physicsStep(World& world, double step) override;
    void afterLateFrame(World& world) override;
    void objectRemoved(GameObject& obj) override;
    void objectDeactivated(GameObject& obj) override;
    void behaviourFreed(Behaviour& b) override;
    // Bullet's world is made here when the scene has a simulated body, so the
    // first step does not pay for it.
    void sceneLoaded(World& world) override;

    const Vec3& gravity() const { return gravity_; }
    void setGravity(const Vec3& g) { gravity_ = g; }

    // The nearest collider the ray enters within maxDistance (kUnlimited
    // allowed), among live colliders, solid and trigger, whose object's layer
    // is in layerMask. A collider the ray starts inside is not hit.
    std::optional<RaycastHit> raycast(const Ray& ray, double maxDistance, int layerMask = -1) const;

    // Drawing between steps (StepPoses): the pose the object is drawn at this
    // frame, false for one the physics does not move; and, for whatever is
    // placed from a body in the late frame (a chase camera), to be drawn
    // shifted as that body is.
    bool drawnPose(const GameObject& obj, Vec3& position, Quat& rotation) const;
    void followDrawn(const GameObject& follower, const GameObject& target) { poses_.follow(follower, target); }

    // The two colliders overlapped at the last step (a pair being tracked).
    bool touching(const BoxCollider& a, const BoxCollider& b) const;
    // Pairs looked at in the last step (bounds meeting, masks agreeing, or
    // touching before), for diagnostics and benchmarks. A pair of two boxes
    // that did not change keeps its answer without a new exact test.
    std::size_t testedPairs() const { return testedPairs_; }
    std::size_t colliderCount() const;

    // Called by the behaviours as they are enabled and disabled.
    void addCollider(BoxCollider& c);
    void removeCollider(BoxCollider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);

private:
    struct Impl;
    static int bodySlotAbove(const BoxCollider& c);
    void bindColliders();
    void makeDynamics();
    void moveBodies(double step);
    void updateBoxes();
    void findPairs();
    void dispatch();

    std::unique_ptr<Impl> impl_;
    StepPoses poses_;
    World* world_ = nullptr;
    Vec3 gravity_{0, -9.81, 0};
    std::size_t testedPairs_ = 0;
};

}  // namespace zel
