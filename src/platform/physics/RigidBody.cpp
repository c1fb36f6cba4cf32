// RigidBody: description, commands from behaviours, and joining the physics
// world while enabled on an active object.
#include "platform/physics/RigidBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace zel {

// Velocities and move targets are only stored here, for a later physics step to use, whereas
// setPosition and setRotation write the transform at once.
void RigidBody::describe(ClassInfo<RigidBody>& info) {
    FIELD(info, RigidBody, isKinematic);
    FIELD(info, RigidBody, useGravity);
    FIELD(info, RigidBody, mass);
    FIELD(info, RigidBody, freezePositionX);
    FIELD(info, RigidBody, freezePositionY);
    FIELD(info, RigidBody, freezePositionZ);
    FIELD(info, RigidBody, freezeRotationX);
    FIELD(info, RigidBody, freezeRotationY);
    FIELD(info, RigidBody, freezeRotationZ);
    info.template state<&RigidBody::velocity_>("velocity");
}

void RigidBody::onEnable() { PhysicsWorld::of(world()).addBody(*this); }

void RigidBody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

// Axes are masked by the freeze flags as they stand at this call: with freezePositionY set, (3, 5,
// 0) is stored as (3, 0, 0).
void RigidBody::setVelocity(const Vec3& v) { velocity_ = maskVelocity(v); }

void RigidBody::movePosition(const Vec3& p) {
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void RigidBody::moveRotation(const Quat& q) {
    rotateTarget_ = q.normalized();
    hasRotateTarget_ = true;
}

void RigidBody::setPosition(const Vec3& p) {
    transform().setPosition(p);
    // A target still pending from movePosition is dropped, or the next step would pull the body
    // away from where it was just placed.
    hasMoveTarget_ = false;
}

void RigidBody::setRotation(const Quat& q) {
    transform().setRotation(q);
    hasRotateTarget_ = false;
}

Vec3 RigidBody::position() const { return transform().position(); }
Quat RigidBody::rotation() const { return transform().rotation(); }

}  // namespace zel
