// Position, rotation and scale of a GameObject, local to its parent, with the
// parent and the ordered children. Positions are double precision so the pose
// stays exact far down the endless road.
//
// The world pose (position, rotation, lossy scale and the world matrix) is
// cached and worked out again only after a change: every edit of the local
// pose or the parent marks the transform and its subtree dirty. Each part is
// computed with the same formula as before the cache, so the figures are
// bit for bit the same. Invariant, per part: a clean transform has clean
// ancestors, so marking stops at a subtree already dirty.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix.h"

namespace zel {

class GameObject;

class Transform {
public:
    // Pooled, as the objects are (see BlockPool.h).
    using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;

    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        markDirty();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q.normalized();
        markDirty();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        markDirty();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(Quat::fromEuler(deg)); }

    // By value: a reference would change under its holder when the cache is refreshed.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    // parent's world matrix x translation x rotation x scale (drawing uses it).
    const Mat4& worldMatrix() const;
    // Moves on whenever the world pose may have changed (each time marking
    // reaches this transform), so a figure derived from the pose can be kept
    // until it moves on.
    std::uint32_t poseVersion() const { return poseVersion_; }
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& deg) { setRotation(Quat::fromEuler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    void translate(const Vec3& delta, bool worldSpace = false);
    void rotate(const Vec3& eulerDeg, bool worldSpace = false);

    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorldPose the world pose is unchanged.
    void setParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    const ChildList& children() const { return children_; }
    // A direct child by name, or a path below this object ("a/b"); includes inactive ones.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;

private:
    friend class World;
    enum Dirty : unsigned char { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kAll = 15 };
    // This transform and its subtree must work their world pose out again.
    void markDirty();

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ChildList children_;
    mutable unsigned char dirty_ = kAll;
    std::uint32_t poseVersion_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 lossyScale_{1, 1, 1};
    mutable Mat4 worldMatrix_{};
};

}  // namespace zel
