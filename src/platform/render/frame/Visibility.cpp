// Visibility: frustums of the enabled cameras against the world bounds of the
// enabled renderers, then onLeftView for objects that stopped being seen.
#include "platform/render/frame/Visibility.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace zel {

Frustum Frustum::of(const Camera& camera) {
    Frustum f;
    Quat q = camera.rotation();
    Vec3 r = q * Vec3::right(), u = q * Vec3::up(), fwd = q * Vec3::forward();
    f.origin = camera.position();
    double a = camera.aspect();
    f.normal[0] = fwd;
    f.d[0] = -camera.nearClip;
    f.normal[1] = -fwd;
    f.d[1] = camera.farClip;
    if (camera.orthographic) {
        double hh = camera.orthographicSize, hw = hh * a;
        f.normal[2] = r;
        f.d[2] = hw;
        f.normal[3] = -r;
        f.d[3] = hw;
        f.normal[4] = u;
        f.d[4] = hh;
        f.normal[5] = -u;
        f.d[5] = hh;
    } else {
        // Side planes pass through the eye: x >= -tan(w) z and so on, in camera space.
        double th = std::tan(camera.fieldOfView * kDegToRad * 0.5), tw = th * a;
        f.normal[2] = (r + fwd * tw).normalized();
        f.normal[3] = (-r + fwd * tw).normalized();
        f.normal[4] = (u + fwd * th).normalized();
        f.normal[5] = (-u + fwd * th).normalized();
    }
    for (int i = 0; i < 6; ++i)
        f.absNormal[i] = {std::abs(f.normal[i].x), std::abs(f.normal[i].y), std::abs(f.normal[i].z)};
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    Vec3 c = box.center - origin;
    for (int i = 0; i < 6; ++i) {
        const Vec3& n = normal[i];
        const Vec3& a = absNormal[i];
        double reach = a.x * box.extents.x + a.y * box.extents.y + a.z * box.extents.z;
        if (dot(n, c) + d[i] < -reach) return false;
    }
    return true;
}

namespace {
std::uint64_t keyOf(const GameObject& o) {
    return (static_cast<std::uint64_t>(o.handleIndex()) << 32) | o.handleGeneration();
}
}  // namespace

void Visibility::markSeen(GameObject& obj) {
    // Renderers of one block share their parents: a walk that meets an object
    // this pass saw already stops, as that object's own walk went on to the root.
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        GameObject* g = &t->gameObject();
        if (g->seenPass_ == pass_) return;
        bool before = g->seenPass_ != 0 && g->seenPass_ == pass_ - 1;
        g->seenPass_ = pass_;
        if (!before) fresh_.push_back({keyOf(*g), g});
    }
}

Visibility& Visibility::of(World& world) { return world.requireModule<Visibility>(); }

void Visibility::afterLateFrame(World& world) {
    Camera::allEnabled(world, cameras_);
    frustums_.clear();
    for (Camera* c : cameras_) frustums_.push_back(Frustum::of(*c));

    ++pass_;
    now_.clear();
    fresh_.clear();
    // Room for every renderer and a few parents each, taken when renderers are
    // added (a frame that makes objects), so a steady frame never grows it;
    // twice that when it grows, so a run whose traffic thickens seldom does.
    std::size_t room = 4 * Renderer::all().size() + 16;
    if (now_.capacity() < room) now_.reserve(2 * room);
    if (fresh_.capacity() < room) fresh_.reserve(2 * room);
    if (seen_.capacity() < room) seen_.reserve(2 * room);
    if (left_.capacity() < room) left_.reserve(2 * room);
    for (Renderer* r : Renderer::all()) {
        if (!r->isActiveAndEnabled() || &r->world() != &world) continue;
        r->visible_ = false;
        if (r->isRemoved()) continue;
        int layer = r->gameObject().layer();
        Bounds b = r->worldBounds();
        for (std::size_t i = 0; i < cameras_.size(); ++i) {
            if (cameras_[i]->seesLayer(layer) && frustums_[i].intersects(b)) {
                r->visible_ = true;
                break;
            }
        }
        if (r->visible_) markSeen(r->gameObject());
    }
    // The last pass's list, sorted, splits into what this pass saw again and
    // what it did not (gone objects among them); the newly seen, sorted, are
    // merged in on the way. Each object is marked once: nothing to unique.
    std::sort(fresh_.begin(), fresh_.end());
    left_.clear();
    std::size_t j = 0;
    for (const Entry& e : seen_) {
        GameObject* o = e.object.get();
        if (!o || o->seenPass_ != pass_) {
            left_.push_back(e);
            continue;
        }
        while (j < fresh_.size() && fresh_[j] < e) now_.push_back(fresh_[j++]);
        now_.push_back(e);
    }
    now_.insert(now_.end(), fresh_.begin() + static_cast<std::ptrdiff_t>(j), fresh_.end());
    seen_.swap(now_);
    for (const Entry& e : left_) {
        GameObject* o = e.object.get();
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        const auto& list = o->behaviours();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Behaviour* b = list[i].get();
            if (b->isActiveAndEnabled() && !b->isRemoved()) b->onLeftView();
            if (o->isDestroyed() || !o->activeInHierarchy()) break;  // removed itself: nothing more
        }
    }
}

void Visibility::forget(GameObject& obj) {
    obj.seenPass_ = 0;
    Entry probe{keyOf(obj), {}};
    auto it = std::lower_bound(seen_.begin(), seen_.end(), probe);
    if (it != seen_.end() && it->key == probe.key) seen_.erase(it);
}

bool Visibility::seen(const GameObject& obj) const {
    Entry probe{keyOf(obj), {}};
    return std::binary_search(seen_.begin(), seen_.end(), probe);
}

}  // namespace zel
