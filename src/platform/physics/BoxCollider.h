// A box collider: centre and size in its object's own units, solid or trigger.
// On a RigidBody's object or any of its children it moves with that body;
// without a body above it, it is static (it still moves when its transform is
// set, and reports what it starts to overlap at the next step).
//
// The fields may be changed at any time (a coin's trigger grows while a magnet
// is on); the physics world reads them at every step. contactGroup and
// contactMask say which pairs matter: two colliders are tested only when each
// one's group is in the other's mask, at least one has a body, and they do not
// share it.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassInfo.h"
#include "platform/physics/Obb.h"

namespace zel {

class RigidBody;
class PhysicsWorld;

class BoxCollider final : public Behaviour {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    bool isTrigger = false;
    int contactGroup = 1;  // the group bit(s) this collider is in
    int contactMask = -1;  // the groups it makes pairs with

    static void describe(ClassInfo<BoxCollider>& info);

    void onEnable() override;
    void onDisable() override;

    // The body it moves with (on its object or the nearest above it), if any.
    RigidBody* attachedRigidBody() const;
    // In the physics world now (enabled on an active object, not removed).
    bool isLive() const { return slot_ >= 0 && isActiveAndEnabled() && !isRemoved(); }
    // The box in world space, from the transform as it is now. Kept from the
    // last call while the pose (its version), the centre and the size are the
    // same: the same inputs give the same figures.
    Obb worldBox() const;
    Vec3 worldCenter() const;

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    PhysicsWorld* physics_ = nullptr;
    mutable Obb box_;
    mutable Vec3 boxCenter_, boxSize_, boxHalf_;  // the inputs box_ was made from
    mutable std::uint32_t boxPose_ = 0;
    mutable bool boxKept_ = false;
};

// The engine's physics behaviours (RigidBody, BoxCollider), under the names scenes use.
void registerPhysicsBehaviours();

}  // namespace zel
