// Screen anchoring through the camera's projection.
#include "platform/render/ScreenAnchor.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace zel {

// Works out how large the camera's view is at `distance`, picks the point in it that x and y name,
// and carries that point into the world through the camera's pose. apply() does the work and
// stores a key of the screen and camera values; onLateFrame() applies again only when that key
// differs. The anchor's own x, y, distance and offset are not in the key, so call apply() after
// changing them.
void ScreenAnchor::describe(ClassInfo<ScreenAnchor>& info) {
    FIELD(info, ScreenAnchor, camera);
    FIELD(info, ScreenAnchor, x);
    FIELD(info, ScreenAnchor, y);
    FIELD(info, ScreenAnchor, distance);
    FIELD(info, ScreenAnchor, offset);
    METHOD(info, ScreenAnchor, apply);
}

Camera* ScreenAnchor::target() const { return camera ? camera.get() : Camera::main(world()); }

ScreenAnchor::Key ScreenAnchor::keyOf(const Camera& c) const {
    const Screen& s = world().screen();
    return {s.width,           s.height,     c.orthographic ? c.orthographicSize : c.fieldOfView,
            c.viewport.x,      c.viewport.y, c.viewport.width,
            c.viewport.height, c.position(), c.rotation()};
}

void ScreenAnchor::onEnable() { apply(); }

void ScreenAnchor::onLateFrame() {
    Camera* c = target();
    // Without a camera nothing happens, and the check runs again next frame, so a camera that
    // appears later is picked up.
    if (c && !(keyOf(*c) == applied_)) apply();
}

void ScreenAnchor::apply() {
    Camera* c = target();
    if (!c) return;
    double aspect = c->aspect();
    // A 90 degree field of view at distance 10 gives halfH = 10 * tan(45 degrees) = 10; with
    // aspect 1.5, x = 1 lands 15 to the right and x = 0.5 in the middle.
    double halfH = c->orthographic ? c->orthographicSize : distance * std::tan(c->fieldOfView * kDegToRad * 0.5);
    double halfW = halfH * aspect;
    Vec3 local{(x * 2.0 - 1.0) * halfW, (y * 2.0 - 1.0) * halfH, distance};
    transform().setPosition(c->position() + c->rotation() * (local + offset));
    applied_ = keyOf(*c);
}

}  // namespace zel
