// BoxCollider: description, world box, and joining the physics world while
// enabled on an active object.
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace zel {

void BoxCollider::describe(ClassInfo<BoxCollider>& info) {
    FIELD(info, BoxCollider, center);
    FIELD(info, BoxCollider, size);
    FIELD(info, BoxCollider, isTrigger);
    FIELD(info, BoxCollider, contactGroup);
    FIELD(info, BoxCollider, contactMask);
}

void BoxCollider::onEnable() { PhysicsWorld::of(world()).addCollider(*this); }

void BoxCollider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

Obb BoxCollider::worldBox() const {
    const Transform& t = transform();
    // Working the box out reads the rotation and the scale, which cleans them
    // on the transform and its parents, so any later change of the pose moves
    // the version on (Transform::poseVersion).
    if (boxKept_ && boxPose_ == t.poseVersion() && boxCenter_ == center && boxSize_ == size) return box_;
    Vec3 s = scale(size, t.lossyScale());
    box_ = Obb::make(t.transformPoint(center), t.rotation(), s * 0.5);
    boxCenter_ = center;
    boxSize_ = size;
    boxPose_ = t.poseVersion();
    boxKept_ = true;
    return box_;
}

Vec3 BoxCollider::worldCenter() const { return transform().transformPoint(center); }

RigidBody* BoxCollider::attachedRigidBody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* b = t->gameObject().get<RigidBody>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void registerPhysicsBehaviours() {
    BehaviourRegistry::add<RigidBody>("RigidBody");
    BehaviourRegistry::add<BoxCollider>("BoxCollider");
}

}  // namespace zel
