// Screen anchoring through the camera's projection.
#include "platform/render/ScreenAnchor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace zel {

void ScreenAnchor::describe(ClassInfo<ScreenAnchor>& info) {
    FIELD(info, ScreenAnchor, camera);
    FIELD(info, ScreenAnchor, x);
    FIELD(info, ScreenAnchor, y);
    FIELD(info, ScreenAnchor, distance);
    FIELD(info, ScreenAnchor, offset);
    FIELD(info, ScreenAnchor, scaled);
    FIELD(info, ScreenAnchor, place);
    FIELD(info, ScreenAnchor, reach);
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
    if (!c) return;
    double aspect = c->aspect();
    double halfH = c->orthographic ? c->orthographicSize : distance * std::tan(c->fieldOfView * kDegToRad * 0.5);
    double halfW = halfH * aspect;
    if (!haveBase_) {
        baseScale_ = transform().localScale();
        haveBase_ = true;
    }
    const double k = effectiveScale(halfW, halfH);
    if (scaled) transform().setLocalScale(baseScale_ * k);
    if (place) {
        Vec3 local{(x * 2.0 - 1.0) * halfW, (y * 2.0 - 1.0) * halfH, distance};
        Vec3 off{offset.x * k, offset.y * k, offset.z};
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
    auto room = [](double a, double half) { return a <= 0.0 || a >= 1.0 ? half : 2.0 * std::min(a, 1.0 - a) * half; };
    if (reach.x > 0.0) k = std::min(k, room(place ? x : 0.5, halfW) / reach.x);
    if (reach.y > 0.0) k = std::min(k, room(place ? y : 0.5, halfH) / reach.y);
    return k;
}

}  // namespace zel
