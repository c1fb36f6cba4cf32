// Step poses of the physics' bodies and the drawing offsets made from them.
#include "platform/physics/StepPoses.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tweens.h"

namespace zel {

// Keeps two poses for each physics body, the start and the end of its last step, and turns them
// into the offsets that place its drawing between the two. The settle and record calls maintain
// the pairs; publish blends them by the step fraction and hands the tweens the difference between
// the drawn and the stepped pose. A body whose transform has left the recorded end pose gets no
// offset, which atTo decides for settle and shift alike. Follow requests gather until publish,
// which uses them up, so they must come before it in the frame.
void StepPoses::add(RigidBody& body) {
    const Transform& t = body.transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    entries_.push_back({Ref<RigidBody>(&body), p, p, q, q});
}

// Entries whose body reference has gone empty are swept out in the same pass.
void StepPoses::remove(const RigidBody& body) {
    std::erase_if(entries_, [&body](const Entry& e) { return e.body.get() == &body || !e.body; });
}

// Reading the position and the rotation cleans both on the transform and its
// parents, so any change of the pose after it moves the version on.
bool StepPoses::atTo(const Entry& e, const Transform& t) {
    if (e.posed && e.pose == t.poseVersion()) return true;
    // The version can move on while the pose ends up equal, as when a value is written back
    // unchanged; the comparison by value catches that and the new version is then kept.
    if (!(t.position() == e.to) || !(t.rotation() == e.toRotation)) return false;
    e.pose = t.poseVersion();
    e.posed = true;
    return true;
}

void StepPoses::settle() {
    for (Entry& e : entries_) {
        RigidBody* b = e.body.get();
        if (!b) continue;
        const Transform& t = b->transform();
        // An unmoved body must keep its start pose: collapsing it here would end the blending on
        // frames that run no step.
        if (atTo(e, t)) continue;
        e.from = e.to = t.position();
        e.fromRotation = e.toRotation = t.rotation();
        e.pose = t.poseVersion();
        e.posed = true;
    }
}

void StepPoses::record() {
    for (Entry& e : entries_) {
        RigidBody* b = e.body.get();
        if (!b) continue;
        const Transform& t = b->transform();
        // The old end has to be saved before it is overwritten: with ends at x = 1.0 and then 1.2,
        // the entry becomes from 1.0 to 1.2.
        e.from = e.to;
        e.fromRotation = e.toRotation;
        e.to = t.position();
        e.toRotation = t.rotation();
        e.pose = t.poseVersion();
        e.posed = true;
    }
}

const StepPoses::Entry* StepPoses::find(const GameObject& obj) const {
    for (const Entry& e : entries_)
        if (RigidBody* b = e.body.get(); b && &b->gameObject() == &obj) return &e;
    return nullptr;
}

// False when the body stood still over the step or was moved since it.
bool StepPoses::shift(const Entry& e, double fraction, Vec3& position, Quat& rotation) const {
    RigidBody* b = e.body.get();
    if (!b || (e.from == e.to && e.fromRotation == e.toRotation)) return false;
    if (!atTo(e, b->transform())) return false;
    // From x = 2 to x = 3 at fraction 0.25 this draws at 2.25, an offset of -0.75 from the
    // transform.
    position = lerp(e.from, e.to, fraction);
    rotation = turned(e, fraction).turn;
    return true;
}

namespace {
// Stricter than ==, since 0.0 and -0.0 differ here; a mismatch merely costs a recomputation.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const StepPoses::Entry& StepPoses::turned(const Entry& e, double fraction) {
    if (e.turnKept && sameBits(e.turnAt, fraction) && sameBits(e.turnFrom, e.fromRotation) &&
        sameBits(e.turnTo, e.toRotation))
        return e;
    e.turn = slerp(e.fromRotation, e.toRotation, fraction);
    // The conjugate inverts a unit quaternion, so toRotation * turnOffset gives turn again.
    e.turnOffset = (e.toRotation.conjugate() * e.turn).normalized();
    e.turnFrom = e.fromRotation;
    e.turnTo = e.toRotation;
    e.turnAt = fraction;
    e.turnKept = true;
    return e;
}

bool StepPoses::drawnPose(const GameObject& obj, double fraction, Vec3& position, Quat& rotation) const {
    const Entry* e = find(obj);
    return e && shift(*e, fraction, position, rotation);
}

void StepPoses::follow(const GameObject& follower, const GameObject& target) {
    // One record per follower: a second call in the frame replaces the target.
    for (Follow& f : follows_)
        if (f.follower.get() == &follower) {
            f.target = Ref<GameObject>(const_cast<GameObject*>(&target));
            return;
        }
    follows_.push_back(
        {Ref<GameObject>(const_cast<GameObject*>(&follower)), Ref<GameObject>(const_cast<GameObject*>(&target))});
}

namespace {
// A world shift of an object as an offset in its parent's space.
Vec3 inParent(const Transform& t, const Vec3& from, const Vec3& to) {
    const Transform* parent = t.parent();
    // Subtracting two converted points cancels the parent's own position.
    return parent ? parent->inverseTransformPoint(to) - parent->inverseTransformPoint(from) : to - from;
}
}  // namespace

void StepPoses::publish(Tweens& tweens, double fraction) {
    std::vector<Tweens::Offset>& offsets = offsets_;
    std::vector<Shifted>& shifted = shifted_;
    offsets.clear();
    shifted.clear();
    for (const Entry& e : entries_) {
        Vec3 p;
        Quat q;
        if (!shift(e, fraction, p, q)) continue;
        const Transform& t = e.body.get()->transform();
        offsets.push_back({&t.gameObject(), inParent(t, e.to, p), turned(e, fraction).turnOffset});
        shifted.push_back({&t.gameObject(), p - e.to});
    }
    // A follower of a follower (the sky over the chase camera) takes the shift
    // its target was given, whichever placed itself first.
    auto of = [](const GameObject* g) { return [g](const Shifted& s) { return s.object == g; }; };
    std::vector<char>& done = done_;
    done.assign(follows_.size(), 0);
    // Passes repeat until one places nobody. With sky->camera listed before camera->body, the
    // first pass shifts the camera, the second the sky, and the third ends the loop; done_ lets
    // each record act once, so a ring of followers ends too.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < follows_.size(); ++i) {
            GameObject* follower = follows_[i].follower.get();
            GameObject* target = follows_[i].target.get();
            if (done[i] || !follower || !target) continue;
            auto t = std::find_if(shifted.begin(), shifted.end(), of(target));
            if (t == shifted.end()) continue;
            done[i] = 1;
            progress = true;
            if (std::any_of(shifted.begin(), shifted.end(), of(follower))) continue;  // a body of its own
            // Copied out before shifted grows, since push_back may reallocate and invalidate t.
            Vec3 world = t->world;
            Vec3 at = follower->transform().position();
            offsets.push_back({follower, inParent(follower->transform(), at, at + world), Quat::identity()});
            shifted.push_back({follower, world});
        }
    }
    follows_.clear();
    tweens.setFrameOffsets(offsets);
}

}  // namespace zel
