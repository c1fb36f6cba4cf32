// Screen anchoring through the camera's projection.
#include "platform/render/ScreenAnchor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace zel {

// Sets an object's scale and position from a camera's view, and repeats that only when its inputs
// change. onLateFrame() compares a fresh key of screen and camera with applied_, the key apply()
// stored last. The view's half-size, worked out in apply(), drives both the scale limit and the
// placing. The key holds none of the component's own fields, so a change to x or offset alone
// needs a call to apply() to show.
void ScreenAnchor::describe(ClassInfo<ScreenAnchor>& info) {
    FIELD(info, ScreenAnchor, camera);
    FIELD(info, ScreenAnchor, x);
    FIELD(info, ScreenAnchor, y);
    FIELD(info, ScreenAnchor, distance);
    FIELD(info, ScreenAnchor, offset);
    FIELD(info, ScreenAnchor, scaled);
    FIELD(info, ScreenAnchor, place);
    FIELD(info, ScreenAnchor, reach);
    FIELD(info, ScreenAnchor, narrowAspect);
    FIELD(info, ScreenAnchor, narrowX);
    FIELD(info, ScreenAnchor, narrowY);
    FIELD(info, ScreenAnchor, narrowOffset);
    FIELD(info, ScreenAnchor, narrowReach);
    FIELD(info, ScreenAnchor, narrowShape);
    METHOD(info, ScreenAnchor, apply);
}

Camera* ScreenAnchor::target() const { return camera ? camera.get() : Camera::main(world()); }

ScreenAnchor::Key ScreenAnchor::keyOf(const Camera& c) const {
    const Screen& s = world().screen();
    return {s.width,           s.height,         c.orthographic ? c.orthographicSize : c.fieldOfView,
            c.viewport.x,      c.viewport.y,     c.viewport.width,
            c.viewport.height, s.interfaceScale, c.position(),
            c.rotation()};
}

void ScreenAnchor::onEnable() { apply(); }

void ScreenAnchor::onLateFrame() {
    Camera* c = target();
    if (c && !(keyOf(*c) == applied_)) apply();
}

void ScreenAnchor::apply() {
    Camera* c = target();
    // Without a camera applied_ stays as it was, so a camera that turns up later with a different
    // key still triggers the placing.
    if (!c) return;
    double aspect = c->aspect();
    // Half the view's height at the object's distance: a 60 degree field of view at distance 10
    // gives 10 x tan 30, about 5.77.
    double halfH = c->orthographic ? c->orthographicSize : distance * std::tan(c->fieldOfView * kDegToRad * 0.5);
    double halfW = halfH * aspect;
    // Taken once: after the first apply the local scale already contains k, and multiplying it
    // again would compound.
    if (!haveBase_) {
        baseScale_ = transform().localScale();
        haveBase_ = true;
    }
    const double k = effectiveScale(halfW, halfH);
    const bool n = narrowFor(aspect);
    if (scaled) {
        const Vec3 shape = n ? narrowShape : Vec3{1, 1, 1};
        transform().setLocalScale(Vec3{baseScale_.x * shape.x, baseScale_.y * shape.y, baseScale_.z * shape.z} * k);
    }
    if (place) {
        const double ax = n ? narrowX : x, ay = n ? narrowY : y;
        const Vec3& o = n ? narrowOffset : offset;
        // An anchor of 0.25 with a half-width of 8 gives (0.5 - 1) x 8 = -4. The offset's z is
        // left unscaled, so growing does not change the depth.
        Vec3 local{(ax * 2.0 - 1.0) * halfW, (ay * 2.0 - 1.0) * halfH, distance};
        Vec3 off{o.x * k, o.y * k, o.z};
        transform().setPosition(c->position() + c->rotation() * (local + off));
    }
    applied_ = keyOf(*c);
}

// Each axis with a reach keeps it, times the scale, within its room: from an
// edge anchor to the middle of the view, from any other anchor point to the
// nearer edge (the whole half for a centred one). A window too small even at
// scale 1 shrinks the object.
double ScreenAnchor::effectiveScale(double halfW, double halfH) const {
    if (!scaled) return 1.0;
    double k = world().screen().interfaceScale;
    if (!(k > 0.0)) k = 1.0;
    const bool n = halfH > 0.0 && narrowFor(halfW / halfH);
    const double ax = n ? narrowX : x, ay = n ? narrowY : y;
    const Vec3& r = n ? narrowReach : reach;
    auto room = [](double a, double half) { return a <= 0.0 || a >= 1.0 ? half : 2.0 * std::min(a, 1.0 - a) * half; };
    // With scale 2, reach 5 and room 8, the limit 8 / 5 = 1.6 wins.
    if (r.x > 0.0) k = std::min(k, room(place ? ax : 0.5, halfW) / r.x);
    if (r.y > 0.0) k = std::min(k, room(place ? ay : 0.5, halfH) / r.y);
    return k;
}

bool ScreenAnchor::narrowFor(double aspect) const {
    return place && narrowAspect > 0.0f && aspect < narrowAspect && world().screen().interfaceScale > 1.0;
}

}  // namespace zel
