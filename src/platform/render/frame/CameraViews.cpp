// The one place that reads the scene's cameras for drawing: every enabled
// camera in depth order, with its viewport, clear, culling layers and its pose
// as drawn (a camera shake is a draw offset of the tween module).
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/frame/RenderView.h"
#include "platform/tween/Tweens.h"

namespace zel {

namespace {
ViewClear clearOf(CameraClear c) {
    switch (c) {
        case CameraClear::Color: return ViewClear::Color;
        case CameraClear::DepthOnly: return ViewClear::Depth;
        case CameraClear::Nothing: return ViewClear::Nothing;
    }
    return ViewClear::Color;
}
}  // namespace

void collectViews(World& world, const Screen& screen, std::vector<RenderView>& out) {
    static std::vector<Camera*> cameras;  // main thread only; reused frame to frame
    Camera::allEnabled(world, cameras);
    const Tweens* tweens = &Tweens::of(world);
    out.clear();
    for (const Camera* c : cameras) {
        ViewRect px = c->pixelRect(screen);
        RenderView v;
        v.eye = c->position();
        v.rotation = c->rotation();
        if (tweens && tweens->hasDrawOffsets()) tweens->drawPose(c->transform(), v.eye, v.rotation);
        v.view = Mat4::rotation(v.rotation.conjugate());
        v.projection = c->projection(px.width > 0 && px.height > 0 ? px.width / px.height : 1.0);
        v.x = static_cast<int>(std::lround(px.x));
        v.y = static_cast<int>(std::lround(px.y));
        v.width = static_cast<int>(std::lround(px.width));
        v.height = static_cast<int>(std::lround(px.height));
        if (v.width <= 0 || v.height <= 0) continue;
        v.clear = clearOf(c->clearMode);
        v.background = c->backgroundColor;
        v.cullingMask = static_cast<std::uint32_t>(c->cullingMask);
        v.orthographic = c->orthographic;
        out.push_back(v);
    }
}

}  // namespace zel
