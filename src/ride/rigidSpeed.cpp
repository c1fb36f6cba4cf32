// A needle turned by the vertical velocity of its object's rigid body.
#include "ride/rigidSpeed.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"

// Each frame the needle's angles are replaced, not added to, so it shows the body's current
// vertical velocity and returns to zero at rest.
void rigidSpeed::describe(zel::ClassInfo<rigidSpeed>& info) { FIELD(info, rigidSpeed, needle); }

std::string rigidSpeed::contentFault() const { return needle ? std::string{} : "needle: the object to turn"; }

void rigidSpeed::onFrame() {
    auto* body = get<zel::RigidBody>();
    zel::GameObject* n = needle.get();
    if (!body || !n) {
        zel::Log::errorOnce("rigidSpeed.parts", "rigidSpeed: needs a rigid body on its object and a needle");
        return;
    }
    // Velocity is used directly as the angle: falling at 12 units per second gives -12 about z.
    n->transform().setEulerAngles({0, 0, body->velocity().y});
}
