// Tweens on scene objects, in game time: moves, rotations to Euler angles,
// scales, colour fades, value tweens, and the shake and punch offsets. The
// World runs them once a frame after onLateFrame (afterLateFrame), so a tween
// has the last word on the pose behaviours left; behaviours start them with
// Tweens::of(world()).moveTo(...).
//
// Promises:
//  - A tween advances by the scaled frame time, from the frame after the one
//    it was started in; time scale 0 freezes it (delay included).
//  - A new tween of the same kind on the same object replaces the running one,
//    which calls nothing more.
//  - A tween whose object is removed or deactivated ends silently; it is not
//    resumed when the object comes back.
//  - Callbacks are method names delivered with sendMessage to `target` (the
//    tweened object when empty). onUpdate runs every frame the tween moves:
//    a value tween passes its value (its last update is exactly `to`), the
//    others the eased progress. onComplete follows the last update.
//  - Shake and punch never write the transform: they are offsets that the
//    renderer and cameras add when drawing (drawMatrix, drawPose), so when
//    they end the object is exactly where its behaviours put it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldModule.h"
#include "platform/tween/Easing.h"

namespace zel {

class GameObject;
class Transform;

enum class TweenKind : std::uint8_t { Move, Rotate, Scale, Color, Value, Shake, Punch };
enum class Axis : std::uint8_t { X, Y, Z };

struct TweenOptions {
    double time = 1.0;          // seconds of game time
    double delay = 0.0;         // seconds before it starts; the start pose is taken then
    Ease ease = Ease::ExpoOut;  // shake and punch have their own decay and ignore it
    bool local = false;         // moves and rotations: the local pose instead of the world pose
    Ref<GameObject> target{};   // receives the callbacks; empty: the tweened object
    // Method names (the tween keeps its own copy, so a name longer than a
    // string's inline room costs no allocation where the options are made).
    std::string_view onUpdate{};    // called every frame the tween moves
    std::string_view onComplete{};  // called once at the end
};

class Tweens final : public WorldModule {
public:
    // The world's tween module (installEngineModules installs it).
    static Tweens& of(World& world);

    Tweens();
    ~Tweens() override;

    // Each returns false and starts nothing for an object that is removed or
    // not active in the hierarchy.
    bool moveTo(GameObject& obj, const Vec3& position, const TweenOptions& o = {});
    // One coordinate only (local or world, per o.local); the others stay as
    // behaviours set them.
    bool moveAxisTo(GameObject& obj, Axis axis, double value, const TweenOptions& o = {});
    // Each angle turns the shorter way round from where it starts.
    bool rotateTo(GameObject& obj, const Vec3& eulerDeg, const TweenOptions& o = {});
    bool scaleTo(GameObject& obj, const Vec3& localScale, const TweenOptions& o = {});

    // Colours act on every ColorTarget of the object and its children. The
    // "from" forms set the start colour at once (so nothing flashes during
    // a delay) and go back to each target's own colour.
    bool colorTo(GameObject& obj, const Color& c, const TweenOptions& o = {});
    bool colorFrom(GameObject& obj, const Color& c, const TweenOptions& o = {});
    bool fadeTo(GameObject& obj, float alpha, const TweenOptions& o = {});
    bool fadeFrom(GameObject& obj, float alpha, const TweenOptions& o = {});  // fadeFrom(obj, 0): fade in

    // from -> to, delivered to o.onUpdate as a float argument.
    bool valueTo(GameObject& obj, double from, double to, const TweenOptions& o = {});

    // A random position offset of up to `amount` per axis, decaying to zero over the time.
    bool shakePosition(GameObject& obj, const Vec3& amount, const TweenOptions& o = {});
    // A rotation offset (Euler degrees about the object's own axes) that swings
    // out towards `amountDeg`, oscillates and settles back to zero.
    bool punchRotation(GameObject& obj, const Vec3& amountDeg, const TweenOptions& o = {});

    // Ends tweens silently (no callbacks).
    void stop(const GameObject& obj);
    void stop(const GameObject& obj, TweenKind kind);
    bool isRunning(const GameObject& obj, TweenKind kind) const;
    std::size_t count() const;

    // A drawing offset of one object: the position in its parent's space, the
    // rotation about its own axes (drawn local rotation = localRotation * rotation).
    struct Offset {
        const GameObject* object;
        Vec3 position;
        Quat rotation;
    };
    // Offsets that others give for this frame's drawing (the physics' poses
    // between its steps, and what follows them); each call replaces the last
    // call's set. The shakes and punches add on top.
    void setFrameOffsets(const std::vector<Offset>& offsets);

    // --- for the renderer and cameras ----------------------------------------
    // Offsets of the object's own local pose: the position offset is in its
    // parent's space, the rotation offset applies about its own axes
    // (drawn local rotation = localRotation * offset).
    Vec3 drawOffset(const GameObject& obj) const;
    Quat drawRotationOffset(const GameObject& obj) const;
    bool hasDrawOffsets() const { return !offsets_.empty(); }
    // World pose and model matrix as drawn: the transform chain with the
    // offsets of the object and of every ancestor.
    void drawPose(const Transform& t, Vec3& position, Quat& rotation) const;
    Mat4 drawMatrix(const Transform& t) const;

    // --- WorldModule -----------------------------------------------------------
    void afterLateFrame(World& world) override;
    void objectRemoved(GameObject& obj) override;
    void objectDeactivated(GameObject& obj) override;

private:
    struct Tween;
    enum class ColorMode : std::uint8_t;
    Tween* start(GameObject& obj, TweenKind kind, const TweenOptions& o);
    bool startColor(GameObject& obj, const Color& c, float alpha, ColorMode mode, const TweenOptions& o);
    void advance(Tween& t, double dt, std::uint64_t frame);
    void begin(Tween& t, GameObject& obj);
    void apply(Tween& t, GameObject& obj, double p, double e, bool done);
    void endAll(const GameObject& obj);
    void rebuildOffsets();
    const Offset* findOffset(const GameObject& obj) const;
    // True when one of the object's ancestors is drawn with an offset.
    bool offsetAbove(const Transform& t) const;
    std::size_t slotOf(const GameObject* obj) const;
    Vec3 drawPoint(const Transform& t, const Vec3& local) const;
    Quat drawRotation(const Transform& t) const;

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> spare_;  // ended, made fresh again at the next start
    std::vector<Offset> offsets_;
    struct Slot {
        const GameObject* object;  // nullptr: empty
        std::size_t index;         // into offsets_
    };
    std::vector<Slot> slots_;  // offsets_ by object, for findOffset (rebuildOffsets)
    int slotBits_ = 4;
    std::vector<Offset> frameOffsets_;
    SeededRandom shakeRandom_;  // its own stream: a shake never shifts the game's draws
};

}  // namespace zel
