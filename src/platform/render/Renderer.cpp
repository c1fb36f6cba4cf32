// Renderer base: the registry of renderers and world bounds.
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace zel {

// Keeps one list of the live renderers of all worlds and computes their axis-aligned boxes. Each
// renderer remembers its place in the list, so it can leave without a search, but the order
// changes when one does; code walking the list must not create or destroy renderers on the way. In
// the box tests, touching faces count as inside.
bool Bounds::intersects(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::abs(center.z - o.center.z) <= extents.z + o.extents.z;
}

bool Bounds::contains(const Vec3& p) const {
    return std::abs(p.x - center.x) <= extents.x && std::abs(p.y - center.y) <= extents.y &&
           std::abs(p.z - center.z) <= extents.z;
}

std::vector<Renderer*>& Renderer::registry() {
    static std::vector<Renderer*> all;
    return all;
}

Renderer::Renderer() {
    slot_ = registry().size();
    registry().push_back(this);
}

Renderer::~Renderer() {
    auto& all = registry();
    // The last entry fills the gap and learns its new place: removing B from [A, B, C] leaves [A,
    // C] with C's slot_ at 1. For the last entry itself this changes nothing before the pop.
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
}

namespace {
bool sameBox(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}
}  // namespace

Bounds Renderer::worldBounds() const {
    Bounds local = localBounds();
    const Transform& t = transform();
    if (boundsKept_ && boundsPose_ == t.poseVersion() && sameBox(local, boundsLocal_)) return boundsWorld_;
    Quat q = t.rotation();
    Vec3 s = t.lossyScale();
    // A move that kept the turn, the scale and the box (a car driving on)
    // keeps the extents: the same inputs give the same figures.
    Vec3 ext = boundsWorld_.extents;
    if (!boundsKept_ || !(q == boundsRotation_) || !(s == boundsScale_) || !sameBox(local, boundsLocal_)) {
        Vec3 e = scale(local.extents, s);
        // Each world axis gathers |R| times the scaled half sizes.
        Vec3 ax = q * Vec3{e.x, 0, 0}, ay = q * Vec3{0, e.y, 0}, az = q * Vec3{0, 0, e.z};
        ext = {std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
               std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
        boundsRotation_ = q;
        boundsScale_ = s;
    }
    // A box round the object's origin (most are) is centred on its cached
    // world position: the same figure transformPoint works out up the chain.
    bool atOrigin = local.center.x == 0 && local.center.y == 0 && local.center.z == 0;
    boundsWorld_ = {atOrigin ? t.position() : t.transformPoint(local.center), ext};
    boundsLocal_ = local;
    boundsPose_ = t.poseVersion();
    boundsKept_ = true;
    return boundsWorld_;
}

}  // namespace zel
