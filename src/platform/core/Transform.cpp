// Transform math and hierarchy edits.
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zel {

// Each part cleans its parent's first (the invariant in the header).
Vec3 Transform::position() const {
    if (dirty_ & kPosition) {
        // transformPoint reads local fields and leaves the parent's flag set. Without this call a
        // clean child could sit under a dirty parent, and the next markDirty on the parent would
        // stop before reaching it.
        if (parent_) parent_->position();
        worldPosition_ = parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
        dirty_ &= ~kPosition;
    }
    return worldPosition_;
}

Quat Transform::rotation() const {
    if (dirty_ & kRotation) {
        // The product is normalized at each level so that rounding does not build up down a deep
        // hierarchy.
        worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
        dirty_ &= ~kRotation;
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (dirty_ & kScale) {
        lossyScale_ = parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
        dirty_ &= ~kScale;
    }
    return lossyScale_;
}

const Mat4& Transform::worldMatrix() const {
    if (dirty_ & kMatrix) {
        Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ ? parent_->worldMatrix() * local : local;
        dirty_ &= ~kMatrix;
    }
    return worldMatrix_;
}

void Transform::markDirty() {
    // The test is for all four bits. Reading the position alone leaves 15 - 1 = 14, so the next
    // edit still passes and marks the children again.
    if (dirty_ == kAll) return;  // its subtree is dirty already
    dirty_ = kAll;
    // Whoever read the pose since the last mark cleaned a part, so no change
    // after that read stops short of this line.
    ++poseVersion_;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    markDirty();
}

void Transform::setRotation(const Quat& world) {
    // world = parent * local, so local = inverse(parent) * world; for a unit quaternion the
    // conjugate is the inverse.
    localRotation_ = parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized();
    markDirty();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    // Scale, then rotate, then move: without rotation, scale 2 and position (10, 0, 0) take (1, 0,
    // 0) to (12, 0, 0).
    Vec3 p = localRotation_ * scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.conjugate() * (p - localPosition_);
    // An axis scaled to nearly 0 cannot be undone; its coordinate becomes 0 rather than infinite.
    auto inv = [](double s) { return std::abs(s) > 1e-12 ? 1.0 / s : 0.0; };
    return {r.x * inv(localScale_.x), r.y * inv(localScale_.y), r.z * inv(localScale_.z)};
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units.
    if (worldSpace) setPosition(position() + delta);
    else setPosition(position() + rotation() * delta);
}

void Transform::rotate(const Vec3& eulerDeg, bool worldSpace) {
    Quat r = Quat::fromEuler(eulerDeg);
    if (worldSpace) setRotation(r * rotation());
    else setLocalRotation(localRotation_ * r);
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The pose is read before the move, since reparent changes what it is measured against. Local
    // scale is left as it is, so the lossy scale follows the new parent. Hooks set off by the move
    // run inside reparent, before the pose is put back.
    Vec3 p = position();
    Quat q = rotation();
    owner_.world().reparent(owner_, parent ? &parent->gameObject() : nullptr);
    if (keepWorldPose) {
        setPosition(p);
        setRotation(q);
    }
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    // An empty path returns this transform, and ".." above a root ends in null. The first child
    // with a matching name is taken without trying later namesakes, and "a//b" reads as "a/b".
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

}  // namespace zel
