// Keeps an object at a viewport-relative point of a camera (0,0 bottom-left,
// 1,1 top-right), `distance` in front of it, plus an offset along the camera's
// own axes in world units. Applied when enabled and again whenever the screen,
// the camera's viewport or size, or the camera's pose changes, so UI anchored
// to the edges keeps its corners on any window shape.
//
// The screen's interface scale (Screen::interfaceScale) grows or shrinks the
// object and its offset about the anchor point, so a corner button grows
// towards the middle. `reach` (how far what the object shows reaches from the
// anchor point along x and y, at scale 1; 0 on an axis: no limit) caps that
// scale where the object would leave its part of the view: the half on its
// anchor's side, or the whole view for a centred anchor (both are the view's
// half-size from the anchor point). `place` false only scales the object
// about its own position (one whose position a tween or its parent owns).
//
// A row laid out edge to edge on a narrow view has no room to grow: an object
// may name a second place for that case (`narrowAspect`: under this view
// aspect, width over height, and at a size above 1, it sits at narrowX/Y with
// narrowOffset and narrowReach instead, its own scale times narrowShape). The
// rows' pieces share the aspect, so they re-flow together.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {

class Camera;

class ScreenAnchor final : public Behaviour {
public:
    Ref<Camera> camera;  // empty: the main camera
    float x = 0.5f, y = 0.5f;
    float distance = 10.0f;
    Vec3 offset;
    bool scaled = true;         // follows the interface scale
    bool place = true;          // false: the position is left alone, only the scale follows
    Vec3 reach;                 // x, y: at scale 1, from the anchor point (see above)
    float narrowAspect = 0.0f;  // 0: one place for every view
    float narrowX = 0.5f, narrowY = 0.5f;
    Vec3 narrowOffset, narrowReach;
    Vec3 narrowShape{1, 1, 1};  // the object's own scale is multiplied by it there (a thinner row)

    static void describe(ClassInfo<ScreenAnchor>& info);
    void onEnable() override;
    void onLateFrame() override;

    // Places the object now.
    void apply();
    // The scale apply() uses for this view half-size.
    double effectiveScale(double halfW, double halfH) const;
    // Whether the narrow place is the one used for this view.
    bool narrowFor(double aspect) const;

private:
    struct Key {
        int w = 0, h = 0;
        double size = 0, vx = 0, vy = 0, vw = 0, vh = 0, scale = 1;
        Vec3 pos;
        Quat rot;
        bool operator==(const Key&) const = default;
    };
    Camera* target() const;
    Key keyOf(const Camera& c) const;
    Key applied_;
    Vec3 baseScale_;  // the object's own scale, taken at the first apply
    bool haveBase_ = false;
};

}  // namespace zel
