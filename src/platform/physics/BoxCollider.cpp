// BoxCollider: description, world box, and joining the physics world while
// enabled on an active object.
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace zel {

// slot_ and physics_ are left out, as PhysicsWorld sets and clears them.
void BoxCollider::describe(ClassInfo<BoxCollider>& info) {
    FIELD(info, BoxCollider, center);
    FIELD(info, BoxCollider, size);
    FIELD(info, BoxCollider, isTrigger);
    FIELD(info, BoxCollider, contactGroup);
    FIELD(info, BoxCollider, contactMask);
}

void BoxCollider::onEnable() { PhysicsWorld::of(world()).addCollider(*this); }

void BoxCollider::onDisable() {
    // physics_ is already null when the world let this collider go first (objectRemoved) or was
    // itself destroyed.
    if (physics_) physics_->removeCollider(*this);
}

namespace {
// Bit for bit, so a zero that changed its sign counts as a change.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Obb BoxCollider::worldBox() const {
    const Transform& t = transform();
    // Working the box out reads the rotation and the scale, which cleans them
    // on the transform and its parents, so any later change of the pose moves
    // the version on (Transform::poseVersion).
    if (boxKept_ && boxPose_ == t.poseVersion() && sameBits(boxCenter_, center) && sameBits(boxSize_, size))
        return box_;
    Vec3 half = scale(size, t.lossyScale()) * 0.5;
    Quat q = t.rotation();
    // A move that kept the turn and the size (a car driving on) keeps the
    // axes and half sizes Obb::make works out from them.
    if (boxKept_ && sameBits(q, box_.rotation) && sameBits(half, boxHalf_)) box_.center = t.transformPoint(center);
    else box_ = Obb::make(t.transformPoint(center), q, half);
    boxHalf_ = half;
    boxCenter_ = center;
    boxSize_ = size;
    boxPose_ = t.poseVersion();
    boxKept_ = true;
    return box_;
}

Vec3 BoxCollider::worldCenter() const { return transform().transformPoint(center); }

RigidBody* BoxCollider::attachedRigidBody() const {
    // Starts at the collider's own object and climbs; a disabled body is passed over and the
    // search goes on above it.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* b = t->gameObject().get<RigidBody>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void registerPhysicsBehaviours() {
    BehaviourRegistry::add<RigidBody>("RigidBody");
    BehaviourRegistry::add<BoxCollider>("BoxCollider");
}

}  // namespace zel
