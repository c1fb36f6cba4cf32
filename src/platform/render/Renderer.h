// The base of everything that draws (mesh renderers, 3D text, filled images):
// a behaviour with a bounding box in its object's own space. Visibility reads
// every enabled renderer's world bounds each frame; the drawing backends read
// the same list. Subclasses override localBounds().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"

namespace zel {

class Drawable;

// An axis-aligned box: centre and half sizes.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0; }
    bool intersects(const Bounds& o) const;
    bool contains(const Vec3& p) const;
    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5, (hi - lo) * 0.5}; }
};

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // The box drawn, in the object's own space (before its scale).
    virtual Bounds localBounds() const { return {}; }
    // The local box carried through the object's world pose and scale, as an
    // axis-aligned box around it. Kept while the pose and the local box stay
    // as they were (most of a scene stands still).
    Bounds worldBounds() const;

    // This renderer as a drawable, or null (a virtual call: the frame asks
    // it of every renderer in every view, where a cast would cost more).
    virtual Drawable* asDrawable() { return nullptr; }

    // Seen by a camera in the last visibility pass.
    bool isVisible() const { return visible_; }

    // Every renderer in existence; callers filter by world and state
    // (isActiveAndEnabled, not removed).
    static const std::vector<Renderer*>& all() { return registry(); }

private:
    friend class Visibility;
    static std::vector<Renderer*>& registry();
    std::size_t slot_ = 0;
    bool visible_ = false;
    mutable bool boundsKept_ = false;
    mutable std::uint32_t boundsPose_ = 0;
    mutable Bounds boundsLocal_, boundsWorld_;
    mutable Quat boundsRotation_{};  // the world turn and scale the kept extents were made for
    mutable Vec3 boundsScale_{};
};

}  // namespace zel
