// A rigid body on a scene object. Behaviours drive it every physics step by
// velocity (setVelocity) or by position (movePosition, setPosition, or simply
// setting the transform: the body follows its transform and the transform
// follows the body). Dynamic bodies get gravity and are pushed by solid
// colliders; kinematic ones move only as they are told. A frozen axis never
// moves under the physics (a body with every axis frozen is moved by position
// only) and still takes part in contacts. A body needs box colliders on its
// object or its children to touch anything.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ClassInfo.h"

namespace zel {

class PhysicsWorld;

class RigidBody final : public Behaviour {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    static void describe(ClassInfo<RigidBody>& info);

    void onEnable() override;
    void onDisable() override;

    // World velocity in units per second; a frozen axis keeps 0.
    void setVelocity(const Vec3& v);
    const Vec3& velocity() const { return velocity_; }
    void setAngularVelocity(const Vec3& radiansPerSecond) { angularVelocity_ = radiansPerSecond; }
    const Vec3& angularVelocity() const { return angularVelocity_; }

    // Arrives at this world position at the end of the next physics step,
    // pushing what is in the way (a kinematic body's way of moving).
    void movePosition(const Vec3& worldPosition);
    void moveRotation(const Quat& worldRotation);
    // Teleports now: the transform is set at once, nothing is pushed.
    void setPosition(const Vec3& worldPosition);
    void setRotation(const Quat& worldRotation);
    Vec3 position() const;
    Quat rotation() const;

    bool fullyFrozen() const {
        return freezePositionX && freezePositionY && freezePositionZ && freezeRotationX && freezeRotationY &&
               freezeRotationZ;
    }
    // Moved by the physics (gravity, pushes, its velocity through Bullet's solver).
    bool simulated() const { return !isKinematic && !fullyFrozen(); }
    Vec3 maskVelocity(const Vec3& v) const {
        return {freezePositionX ? 0 : v.x, freezePositionY ? 0 : v.y, freezePositionZ ? 0 : v.z};
    }

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    PhysicsWorld* physics_ = nullptr;
    Vec3 velocity_;
    Vec3 angularVelocity_;
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vec3 moveTarget_;
    Quat rotateTarget_;
};

}  // namespace zel
