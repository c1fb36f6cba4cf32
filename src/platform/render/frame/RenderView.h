// One camera's pass as the renderer sees it: where the eye is (double), the
// camera-relative view and projection, the pixel viewport, the clear and the
// culling layers. Made from the scene's cameras in CameraViews.cpp, the one
// place that reads them; tests build views directly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix.h"
#include "platform/render/Mesh.h"

namespace zel {

class World;
struct Screen;

enum class ViewClear { Color, Depth, Nothing };

// Six inward planes (n·p + d >= 0 inside) in camera-relative coordinates.
struct ViewFrustum {
    Vec3 normal[6];
    Vec3 absNormal[6];  // |normal|, per axis: how far a box's half sizes reach along it
    double d[6]{};
    static ViewFrustum fromMatrix(const Mat4& viewProjection);
    bool intersects(const Aabb& relativeBox) const;
};

struct RenderView {
    Vec3 eye;  // camera world position; everything is drawn relative to it
    Quat rotation;
    Mat4 view;  // world to camera, rotation only (apply to p - eye)
    Mat4 projection;
    int x = 0, y = 0, width = 0, height = 0;  // viewport in pixels from the bottom-left
    ViewClear clear = ViewClear::Color;
    Color background = Color::black();
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    bool orthographic = false;

    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }
    ViewFrustum frustum() const { return ViewFrustum::fromMatrix(projection * view); }
    // A perspective (or orthographic, halfHeight > 0) view looking along rotation's +z.
    static RenderView looking(const Vec3& eye, const Quat& rotation, double fovOrHalfHeight, bool ortho, int width,
                              int height, double nearZ = 0.3, double farZ = 1000);
};

// Every enabled camera of the world, in depth order, as views for this screen.
void collectViews(World& world, const Screen& screen, std::vector<RenderView>& out);

}  // namespace zel
