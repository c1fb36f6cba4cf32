// Camera: projection, viewport and the screen math; the registry behind
// Camera::main and Camera::allEnabled.
#include "platform/render/Camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zel {

namespace {
// Takes either four numbers in an array or an object with x, y, width and height. In the array
// form every element is checked before the first conversion, so a wrong element returns false with
// r unchanged.
bool readRect(const Json& j, ViewRect& r) {
    if (j.is_array() && j.size() == 4) {
        for (const auto& v : j)
            if (!v.is_number()) return false;
        r = {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()};
        return true;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("width") && j.contains("height")) {
        r = {j["x"].get<double>(), j["y"].get<double>(), j["width"].get<double>(), j["height"].get<double>()};
        return true;
    }
    return false;
}
}  // namespace

const FieldOps& FieldTraits<ViewRect>::ops() {
    // The writing side emits the array form only, so a rectangle read as an object comes out as
    // [x, y, width, height].
    static const FieldOps o{"rectangle [x, y, width, height]",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                if (!readRect(j, *static_cast<ViewRect*>(f))) {
                                    err = "[x, y, width, height], got " + jsonDescribe(j);
                                    return false;
                                }
                                return true;
                            },
                            [](const void* f, Json& out) {
                                const ViewRect& r = *static_cast<const ViewRect*>(f);
                                out = Json::array({r.x, r.y, r.width, r.height});
                            },
                            [](void* d, const void* s, const RemapContext&) {
                                *static_cast<ViewRect*>(d) = *static_cast<const ViewRect*>(s);
                            },
                            [](const Json& lit, Json& out) {
                                // Parsed into a local first, so out is written only on success,
                                // and both accepted spellings end as the same array.
                                ViewRect r;
                                if (!readRect(lit, r)) return false;
                                out = Json::array({r.x, r.y, r.width, r.height});
                                return true;
                            }};
    return o;
}

// drawFieldOfViewOffset, which projection adds to the angle, is not listed among these fields.
void Camera::describe(ClassInfo<Camera>& info) {
    FIELD(info, Camera, orthographic);
    FIELD(info, Camera, fieldOfView);
    FIELD(info, Camera, orthographicSize);
    FIELD(info, Camera, nearClip);
    FIELD(info, Camera, farClip);
    FIELD(info, Camera, viewport);
    FIELD(info, Camera, depth);
    FIELD(info, Camera, cullingMask);
    FIELD(info, Camera, clearMode);
    FIELD(info, Camera, backgroundColor);
}

// Every camera in existence, whatever its world; queries filter by world and state.
std::vector<Camera*>& Camera::registry() {
    static std::vector<Camera*> all;
    return all;
}

Camera::Camera() {
    // The index is kept so that the destructor can find this entry without a search.
    slot_ = registry().size();
    registry().push_back(this);
}

Camera::~Camera() {
    auto& all = registry();
    // Removes in constant time by moving the last camera into the freed slot and correcting its
    // index. With A, B, C registered, destroying A leaves C, B; registry order therefore means
    // nothing, and the queries below order by depth or scene position instead. For the last camera
    // both assignments are harmless self-assignments.
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
}

namespace {
bool usable(const Camera* c, const World& world) {
    return c->isActiveAndEnabled() && !c->isRemoved() && &c->world() == &world;
}

// Root-to-node chain of sibling indices (the root's index among the world's roots).
void sceneKey(const GameObject& o, std::vector<std::size_t>& key) {
    // Indices are gathered from the node upwards and reversed at the end: a node at sibling index
    // 2, under a child at 0, under root 1, is pushed as 2, 0, 1 and becomes 1, 0, 2.
    key.clear();
    const Transform* t = &o.transform();
    while (t->parent()) {
        key.push_back(t->siblingIndex());
        t = t->parent();
    }
    const auto& roots = t->gameObject().world().roots();
    auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
    key.push_back(static_cast<std::size_t>(it - roots.begin()));
    std::reverse(key.begin(), key.end());
}
}  // namespace

bool sceneOrderBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    // Kept between calls: sorting cameras every frame allocates nothing.
    static thread_local std::vector<std::size_t> ka, kb;
    sceneKey(a, ka);
    sceneKey(b, kb);
    // A parent's key is a prefix of its children's keys, so it comes first: [1] before [1, 0]
    // before [1, 0, 2] before [2]. That is a depth-first walk of the hierarchy, meaningful only
    // for objects of one world.
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
}

// Keeps the earliest match in scene order in a single pass; depth plays no part. Returns null when
// no usable camera has the tag.
Camera* Camera::main(World& world) {
    Camera* best = nullptr;
    for (Camera* c : registry()) {
        if (!usable(c, world) || c->gameObject().tag() != "MainCamera") continue;
        if (!best || sceneOrderBefore(c->gameObject(), best->gameObject())) best = c;
    }
    return best;
}

// Fills the caller's vector, whose capacity can be reused from call to call. Lower depth comes
// first, and scene order settles equal depths.
void Camera::allEnabled(World& world, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : registry())
        if (usable(c, world)) out.push_back(c);
    if (out.size() < 2) return;
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return sceneOrderBefore(a->gameObject(), b->gameObject());
    });
}

std::vector<Camera*> Camera::allEnabled(World& world) {
    std::vector<Camera*> out;
    allEnabled(world, out);
    return out;
}

// --- screen math ---------------------------------------------------------------

ViewRect Camera::pixelRect(const Screen& screen) const {
    // The edges are clamped, not the size, so a viewport hanging off the screen is cut. With x =
    // -0.25 and width = 0.5 on a screen 800 wide, the edges become 0 and 0.25, giving 200 pixels
    // rather than 400.
    double x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
    double x1 = clamp01(viewport.x + viewport.width), y1 = clamp01(viewport.y + viewport.height);
    return {x0 * screen.width, y0 * screen.height, (x1 - x0) * screen.width, (y1 - y0) * screen.height};
}

ViewRect Camera::pixelRect() const { return pixelRect(world().screen()); }

double Camera::aspect() const {
    ViewRect r = pixelRect();
    // An empty rectangle gives 1, which keeps a zero or a division by zero out of the projection.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0;
}

Vec3 Camera::position() const { return transform().position(); }
Quat Camera::rotation() const { return transform().rotation(); }

Mat4 Camera::projection(double aspectRatio) const {
    if (orthographic) return Mat4::orthographic(orthographicSize, aspectRatio, nearClip, farClip);
    // The offset is added at use, so fieldOfView itself keeps its value; the orthographic branch
    // ignores it.
    return Mat4::perspective(fieldOfView + drawFieldOfViewOffset, aspectRatio, nearClip, farClip);
}

Mat4 Camera::projection() const { return projection(aspect()); }

// Holds rotation only, no translation: points must have the camera's position subtracted before
// this matrix, or viewProjectionRelative, is applied.
Mat4 Camera::viewRelative() const { return Mat4::rotation(rotation().conjugate()); }

Mat4 Camera::viewProjectionRelative() const { return projection() * viewRelative(); }

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    // The conjugate of a unit rotation is its inverse, so this brings the point into camera axes.
    Vec3 local = rotation().conjugate() * (world - position());
    ViewRect px = pixelRect();
    double a = px.height > 0 && px.width > 0 ? px.width / px.height : 1.0;
    double halfH = orthographic ? orthographicSize : std::tan(fieldOfView * kDegToRad * 0.5);
    double nx, ny;
    if (orthographic) {
        nx = local.x / (halfH * a);
        ny = local.y / halfH;
    } else {
        // At the camera's own position the direction is undefined: call it the centre.
        double z = std::abs(local.z) > 1e-12 ? local.z : 1e-12;
        nx = local.x / (z * halfH * a);
        ny = local.y / (z * halfH);
    }
    // Maps -1..1 onto the pixel rectangle. With a 90 degree field of view on a full 800 by 600
    // screen, local (0, 5, 10) gives ny = 0.5 and lands at (400, 450). The returned z is the
    // signed depth along the view axis; when it is negative the point lies behind the camera and
    // its x and y are mirrored, so check z before using them.
    return {px.x + (nx + 1) * 0.5 * px.width, px.y + (ny + 1) * 0.5 * px.height, local.z};
}

Ray Camera::screenPointToRay(double x, double y) const {
    ViewRect px = pixelRect();
    double a = px.height > 0 && px.width > 0 ? px.width / px.height : 1.0;
    // Undoes the mapping of worldToScreenPoint; an empty rectangle yields the centre.
    double nx = px.width > 0 ? (x - px.x) / px.width * 2 - 1 : 0;
    double ny = px.height > 0 ? (y - px.y) / px.height * 2 - 1 : 0;
    Quat q = rotation();
    Vec3 p = position();
    if (orthographic) {
        // Orthographic rays are parallel: the screen position shifts the origin, not the
        // direction.
        Vec3 local{nx * orthographicSize * a, ny * orthographicSize, nearClip};
        return {p + q * local, (q * Vec3::forward()).normalized()};
    }
    double t = std::tan(fieldOfView * kDegToRad * 0.5);
    Vec3 dir{nx * t * a, ny * t, 1};  // z = 1, so dir * near lies on the near plane
    // The origin uses dir before it is normalized, because only then is its z exactly 1.
    return {p + q * (dir * nearClip), (q * dir).normalized()};
}

}  // namespace zel

namespace zel {
void registerRenderBehaviours() { BehaviourRegistry::add<Camera>("Camera"); }
}  // namespace zel
