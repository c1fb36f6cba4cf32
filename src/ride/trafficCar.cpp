// A traffic vehicle driven by position along its own forward axis.
#include "ride/trafficCar.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/UIControl.h"

void trafficCar::describe(zel::ClassInfo<trafficCar>& info) {
    FIELD(info, trafficCar, speed);
    FIELD(info, trafficCar, wheelObjs);
    FIELD(info, trafficCar, wheelTurnSpeed);
    STATE(info, trafficCar, thisTrans);
    METHOD(info, trafficCar, StopCar);
}

void trafficCar::onFirstActive() {
    thisTrans = &gameObject();
    // Moved by setting its position, never by the physics; it still takes part in contacts.
    auto* body = gameObject().add<zel::RigidBody>();
    body->useGravity = false;
    body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
}

void trafficCar::onPhysicsStep() {
    if (UIControl::stopTrafficeCars) return;
    zel::GameObject* self = thisTrans.get();
    if (!self) return;
    double step = world().clock().frameTime();
    self->transform().translate(zel::Vec3::forward() * (speed * step));
    for (const auto& wheel : wheelObjs)
        if (zel::GameObject* w = wheel.get()) w->transform().rotate({2.0 * wheelTurnSpeed * step, 0, 0});
}

void trafficCar::onContact(const zel::Contact& c) {
    // Two vehicles that run into each other both disappear.
    if (c.tag().find("traffic") != std::string::npos) destroy(gameObject());
}

void trafficCar::onLeftView() {
    // Only once behind the bike: one that leaves the view ahead (past the far plane) stays.
    if (playerBIKEControl::thisPosition.z > transform().position().z) destroy(gameObject(), 3.0);
}

void trafficCar::StopCar() {
    speed = 0;
    wheelTurnSpeed = 0;
}
