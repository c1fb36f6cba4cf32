// The poses a body had at the physics' last two steps, for drawing only. Under
// frames that do not divide the step (60 Hz frames, 50 steps a second) a body
// drawn where its transform is would stand still on one frame in six; drawn
// between its last two step poses by the clock's step fraction it advances
// every frame by an even amount, one step behind. The transforms, the contacts,
// visibility and every rule keep the stepped pose: the drawn pose goes to the
// tweens' draw offsets, which only the renderer and the camera views read.
//
// Owned and driven by the physics world:
//   frameStart and the end of each step: settle (a pose moved since the last
//     record, by frame code, a contact callback or a teleport, is taken as it
//     is: both poses become it, so a jump is never smeared);
//   after the dynamics wrote its poses back: record (the last pose becomes the
//     start, the transform the end);
//   afterLateFrame: publish this frame's offsets, the followers' included.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace zel {

class GameObject;
class RigidBody;
class Transform;

class StepPoses {
public:
    void add(RigidBody& body);
    void remove(const RigidBody& body);

    void settle();
    void record();

    // The object's pose as drawn this frame: between its last two step poses
    // while the transform is still where the last step left it; false (and
    // nothing written) for an object the physics does not move.
    bool drawnPose(const GameObject& obj, double fraction, Vec3& position, Quat& rotation) const;
    // For this frame: `follower`, placed from `target` in the late frame, is
    // drawn shifted as the target is (position only).
    void follow(const GameObject& follower, const GameObject& target);
    void publish(Tweens& tweens, double fraction);

    std::size_t size() const { return entries_.size(); }
    // Room for this many bodies, so one appearing mid-run takes what is there.
    void reserve(std::size_t bodies) {
        entries_.reserve(bodies);
        offsets_.reserve(bodies);
        shifted_.reserve(bodies);
        done_.reserve(bodies);
        follows_.reserve(8);
    }

private:
    struct Entry {
        Ref<RigidBody> body;
        Vec3 from, to;
        Quat fromRotation, toRotation;
        // The transform's pose version when its pose was last read as (to,
        // toRotation): while the version stays, the pose is still that.
        mutable std::uint32_t pose = 0;
        mutable bool posed = false;
        // The last drawn turn and its offset from toRotation, with the inputs
        // they were made from (a body that does not turn asks the same each frame).
        mutable Quat turnFrom{}, turnTo{}, turn{}, turnOffset{};
        mutable double turnAt = 0;
        mutable bool turnKept = false;
    };
    // slerp(fromRotation, toRotation, fraction), and the offset that turns
    // toRotation to it; kept while the inputs are the same bit for bit.
    static const Entry& turned(const Entry& e, double fraction);
    // The transform still stands at (to, toRotation).
    static bool atTo(const Entry& e, const Transform& t);
    struct Follow {
        Ref<GameObject> follower, target;
    };
    const Entry* find(const GameObject& obj) const;
    bool shift(const Entry& e, double fraction, Vec3& position, Quat& rotation) const;

    struct Shifted {
        const GameObject* object;
        Vec3 world;  // drawn minus stepped, in world space
    };
    std::vector<Entry> entries_;
    std::vector<Follow> follows_;
    // Reused every frame, so a steady frame allocates nothing.
    std::vector<Tweens::Offset> offsets_;
    std::vector<Shifted> shifted_;
    std::vector<char> done_;
};

}  // namespace zel
