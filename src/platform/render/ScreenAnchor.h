// Keeps an object at a viewport-relative point of a camera (0,0 bottom-left,
// 1,1 top-right), `distance` in front of it, plus an offset along the camera's
// own axes in world units. Applied when enabled and again whenever the screen,
// the camera's viewport or size, or the camera's pose changes, so UI anchored
// to the edges keeps its corners on any window shape.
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

    static void describe(ClassInfo<ScreenAnchor>& info);
    void onEnable() override;
    void onLateFrame() override;

    // Places the object now.
    void apply();

private:
    struct Key {
        int w = 0, h = 0;
        double size = 0, vx = 0, vy = 0, vw = 0, vh = 0;
        Vec3 pos;
        Quat rot;
        bool operator==(const Key&) const = default;
    };
    Camera* target() const;
    Key keyOf(const Camera& c) const;
    Key applied_;
};

}  // namespace zel
