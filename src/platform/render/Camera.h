// A camera: projection (perspective or orthographic), viewport, depth order,
// culling layers and clear mode, plus the screen math every menu and the run
// rely on: world to screen and screen to ray, in pixels from the bottom-left of
// world.screen(), whatever its size. Positions stay double; the renderer gets
// view matrices relative to the camera's own position (camera-relative drawing).
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Color.h"
#include "platform/core/Matrix.h"

namespace zel {

struct Screen;

// A rectangle; a camera's viewport uses fractions of the screen (0..1), pixel
// rectangles use pixels from the bottom-left.
struct ViewRect {
    double x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const ViewRect&) const = default;
};

template <>
struct FieldTraits<ViewRect> {
    static const FieldOps& ops();
};

enum class CameraClear {
    Color = 0,      // colour and depth
    DepthOnly = 1,  // depth only: draws over the cameras before it
    Nothing = 2,
};

class Camera final : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    // Degrees added to the field of view of the drawn image only (a speed
    // effect): visibility, picking and screen points keep fieldOfView. Set
    // from code, never from content.
    float drawFieldOfViewOffset = 0.0f;
    float orthographicSize = 5.0f;  // half the view's height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ViewRect viewport;     // fractions of the screen, from the bottom-left
    float depth = 0.0f;    // lower draws first
    int cullingMask = -1;  // one bit per layer
    CameraClear clearMode = CameraClear::Color;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    static void describe(ClassInfo<Camera>& info);

    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged exactly "MainCamera",
    // in scene order; looked up on every call. Null when there is none.
    static Camera* main(World& world);
    // Every enabled camera on an active object, in depth order (lowest first;
    // equal depths keep scene order). The second form reuses `out`.
    static std::vector<Camera*> allEnabled(World& world);
    static void allEnabled(World& world, std::vector<Camera*>& out);

    bool seesLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
    }

    // The viewport in pixels of this screen (from the bottom-left).
    ViewRect pixelRect(const Screen& screen) const;
    ViewRect pixelRect() const;
    double aspect() const;

    // World position and rotation of the camera (its object's).
    Vec3 position() const;
    Quat rotation() const;
    // Projection for the current screen; clip z in [-1, 1].
    Mat4 projection() const;
    Mat4 projection(double aspect) const;
    // World to view with the camera at the origin: apply to (p - position()).
    Mat4 viewRelative() const;
    // projection * viewRelative: camera-relative points to clip space.
    Mat4 viewProjectionRelative() const;

    // Pixels from the bottom-left of the screen; z is the distance in front of
    // the camera along its forward axis (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The ray through a pixel (from the bottom-left), starting on the near plane.
    Ray screenPointToRay(double x, double y) const;

private:
    static std::vector<Camera*>& registry();
    std::size_t slot_ = 0;
};

// True when object `a` comes before `b` in scene order (depth first, roots in order).
bool sceneOrderBefore(const GameObject& a, const GameObject& b);

}  // namespace zel

namespace zel {
// The engine's render behaviours (Camera), under the names scenes use.
void registerRenderBehaviours();
}  // namespace zel
