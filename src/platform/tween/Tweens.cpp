// The tween module: starting, replacing and ending tweens, the once-a-frame
// pass after onLateFrame, and the draw-only offsets of shakes and punches.
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "platform/core/World.h"
#include "platform/tween/ColorTarget.h"

namespace zel {

namespace {

// 1/60 s frames add up to 0.9999999999999999 after a second: a tween of 1 s
// must still end on its 60th frame.
constexpr double kTimeEpsilon = 1e-9;

// One behaviour a colour tween writes to, with its own end colours. `target` is a raw interface
// pointer, so `owner` must be tested before each later use.
struct ColorTrack {
    Ref<Behaviour> owner;  // liveness of `target`
    ColorTarget* target;
    Color from, to;
};

// Returns a reference so that apply can overwrite one axis in place.
double& component(Vec3& v, Axis a) { return a == Axis::X ? v.x : (a == Axis::Y ? v.y : v.z); }

// The punch's swing: three oscillations under an envelope that reaches zero
// with zero slope, so the end does not pop.
double punchCurve(double p) { return std::sin(6 * kPi * p) * (1 - p) * (1 - p); }

// A receiver that is gone by now is skipped silently.
void deliver(const Ref<GameObject>& target, const std::string& method, const MethodArg& arg) {
    if (GameObject* g = target.get()) sendMessage(*g, method, arg);
}

// Goes depth first, the object before its children. The end colours stay default here; startColor
// or begin fills them, depending on the mode. Children are taken without an active check.
void collectColorTargets(GameObject& obj, std::vector<ColorTrack>& out) {
    for (const auto& b : obj.behaviours())
        if (auto* c = dynamic_cast<ColorTarget*>(b.get()); c && !b->isRemoved())
            out.push_back({Ref<Behaviour>(b.get()), c, {}, {}});
    for (Transform* child : obj.transform().children()) collectColorTargets(child->gameObject(), out);
}

}  // namespace

// To and From use the whole given colour; the two fades use only its alpha and keep each target's
// own red, green and blue.
enum class Tweens::ColorMode : std::uint8_t { To, From, FadeTo, FadeFrom };

// One tween's whole state. It waits out its delay, is begun once, is applied each frame, and is
// marked dead. Dead ones stay in the list until the sweep in afterLateFrame, so marking one is
// harmless while the list is being walked.
struct Tweens::Tween {
    TweenKind kind = TweenKind::Move;
    Ref<GameObject> object;
    Ref<GameObject> target;  // callbacks
    std::string onUpdate;
    std::string onComplete;
    double time = 1;
    double delay = 0;
    // Counts from the first advance and includes the delay.
    double elapsed = 0;
    std::uint64_t bornFrame = 0;
    Ease ease = Ease::ExpoOut;
    bool local = false;
    bool begun = false;
    bool dead = false;
    // The single coordinate then sits in from.x and to.x, whichever axis it drives.
    bool axisOnly = false;
    Axis axis = Axis::X;
    ColorMode colorMode = ColorMode::To;
    Color color;          // colour modes: the colour given (its alpha for fades)
    Vec3 from, to;        // pose or value (x); shake and punch: `to` is the amount
    Vec3 delta;           // rotations: the shorter turn from `from`
    Vec3 positionOffset;  // shake
    Quat rotationOffset;  // punch
    std::vector<ColorTrack> tracks;
};

Tweens& Tweens::of(World& world) { return world.requireModule<Tweens>(); }

// The shake generator starts from a constant, not from the time, so the same sequence of tweens
// and frames draws the same swings.
Tweens::Tweens() : shakeRandom_(0x5eed7ee5) {
    tweens_.reserve(64);
    spare_.reserve(64);
    // The physics' in-between poses give one offset per moving body.
    offsets_.reserve(64);
    frameOffsets_.reserve(64);
}

// Defaulted here because destroying the owned tweens needs the full Tween type, which is defined
// only in this file.
Tweens::~Tweens() = default;

// --- starting ------------------------------------------------------------------

Tweens::Tween* Tweens::start(GameObject& obj, TweenKind kind, const TweenOptions& o) {
    // The refusal comes before the replacement below, so a refused start leaves running tweens
    // alone.
    if (obj.isDestroyed() || !obj.activeInHierarchy()) return nullptr;
    // At most one live tween per object and kind. The axis does not count: moving along y replaces
    // a running move along x.
    for (auto& t : tweens_)
        if (!t->dead && t->kind == kind && t->object == &obj) t->dead = true;  // replaced: silent
    // Takes the replaced tween's offset out of drawing at once; the new one adds nothing until it
    // has begun.
    if (kind == TweenKind::Shake || kind == TweenKind::Punch) rebuildOffsets();
    std::unique_ptr<Tween> t;
    if (spare_.empty()) {
        t = std::make_unique<Tween>();
    } else {
        // A tween that ended: fresh again, its texts and list keeping their room.
        t = std::move(spare_.back());
        spare_.pop_back();
        // Moved out first, because assigning a fresh Tween would otherwise throw away the buffers
        // worth reusing.
        std::string update = std::move(t->onUpdate), complete = std::move(t->onComplete);
        std::vector<ColorTrack> tracks = std::move(t->tracks);
        *t = Tween{};
        t->onUpdate = std::move(update);
        t->onComplete = std::move(complete);
        t->tracks = std::move(tracks);
        t->tracks.clear();
    }
    t->kind = kind;
    t->object = &obj;
    t->target = o.target ? o.target : Ref<GameObject>(&obj);
    t->onUpdate = o.onUpdate;
    t->onComplete = o.onComplete;
    // A time of 0 is allowed: the first advance past the delay finishes the tween without dividing
    // by it.
    t->time = std::max(0.0, o.time);
    t->delay = std::max(0.0, o.delay);
    t->ease = o.ease;
    t->local = o.local;
    // advance skips this frame number, so a tween started in frame 10 first moves in frame 11,
    // even when started before that frame's pass.
    t->bornFrame = obj.world().clock().frameCount();
    tweens_.push_back(std::move(t));
    // The pointer outlives growth of the list, since the list holds owners. Callers fill in the
    // goal before any pass can run.
    return tweens_.back().get();
}

// Stores only the goal. begin reads the starting position once the delay is over, so movement
// during the delay is taken into account.
bool Tweens::moveTo(GameObject& obj, const Vec3& position, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Move, o);
    if (t) t->to = position;
    return t;
}

bool Tweens::moveAxisTo(GameObject& obj, Axis axis, double value, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Move, o);
    if (!t) return false;
    t->axisOnly = true;
    t->axis = axis;
    t->to.x = value;
    return true;
}

bool Tweens::rotateTo(GameObject& obj, const Vec3& eulerDeg, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Rotate, o);
    if (t) t->to = eulerDeg;
    return t;
}

bool Tweens::scaleTo(GameObject& obj, const Vec3& localScale, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Scale, o);
    if (t) t->to = localScale;
    return t;
}

// Shared by the four colour calls. The To modes leave their targets to begin; the From modes must
// collect them now, because they change the drawn colour before the first pass.
bool Tweens::startColor(GameObject& obj, const Color& c, float alpha, ColorMode mode, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Color, o);
    if (!t) return false;
    t->colorMode = mode;
    t->color = c.withAlpha(alpha);
    if (t->colorMode != ColorMode::From && t->colorMode != ColorMode::FadeFrom) return true;
    // From: back to each target's colour of now, starting at once.
    collectColorTargets(obj, t->tracks);
    for (ColorTrack& k : t->tracks) {
        // Must be read before the write below. It is the colour as drawn now, even if a replaced
        // tween left it halfway.
        k.to = k.target->tweenColor();
        // Fading from 0 on a target with alpha 1 gives from alpha 0 and to alpha 1, with the same
        // red, green and blue in both.
        k.from = t->colorMode == ColorMode::From ? t->color : k.to.withAlpha(alpha);
        k.target->setTweenColor(k.from);
    }
    return true;
}

bool Tweens::colorTo(GameObject& obj, const Color& c, const TweenOptions& o) {
    return startColor(obj, c, c.a, ColorMode::To, o);
}
bool Tweens::colorFrom(GameObject& obj, const Color& c, const TweenOptions& o) {
    return startColor(obj, c, c.a, ColorMode::From, o);
}
// The default colour is only a carrier for alpha; the fade modes never read its other channels.
bool Tweens::fadeTo(GameObject& obj, float alpha, const TweenOptions& o) {
    return startColor(obj, Color{}, alpha, ColorMode::FadeTo, o);
}
bool Tweens::fadeFrom(GameObject& obj, float alpha, const TweenOptions& o) {
    return startColor(obj, Color{}, alpha, ColorMode::FadeFrom, o);
}

// Touches nothing on the object: the number reaches the game only through the onUpdate message in
// advance.
bool Tweens::valueTo(GameObject& obj, double from, double to, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Value, o);
    if (!t) return false;
    t->from.x = from;
    t->to.x = to;
    return true;
}

bool Tweens::shakePosition(GameObject& obj, const Vec3& amount, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Shake, o);
    if (t) t->to = amount;
    return t;
}

bool Tweens::punchRotation(GameObject& obj, const Vec3& amountDeg, const TweenOptions& o) {
    Tween* t = start(obj, TweenKind::Punch, o);
    if (t) t->to = amountDeg;
    return t;
}

// --- ending --------------------------------------------------------------------

void Tweens::stop(const GameObject& obj) { endAll(obj); }

// Sends no onComplete and leaves the object as it is. The rebuild makes a stopped shake or punch
// vanish from drawing at once.
void Tweens::stop(const GameObject& obj, TweenKind kind) {
    for (auto& t : tweens_)
        if (t->kind == kind && t->object == &obj) t->dead = true;
    rebuildOffsets();
}

// A tween still waiting out its delay counts as running.
bool Tweens::isRunning(const GameObject& obj, TweenKind kind) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->dead && t->kind == kind && t->object == &obj; });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

void Tweens::endAll(const GameObject& obj) {
    // The frame offsets hold plain object pointers too, so they must be dropped along with the
    // tweens.
    bool any = std::erase_if(frameOffsets_, [&obj](const Offset& o) { return o.object == &obj; }) > 0;
    for (auto& t : tweens_)
        if (!t->dead && t->object == &obj) t->dead = any = true;
    // The object may be freed before the next pass: its offsets go now.
    if (any || findOffset(obj)) rebuildOffsets();
}

// Removal and deactivation both end tweens for good; reactivating the object does not resume them.
void Tweens::objectRemoved(GameObject& obj) { endAll(obj); }
void Tweens::objectDeactivated(GameObject& obj) { endAll(obj); }

// --- the pass ------------------------------------------------------------------

void Tweens::afterLateFrame(World& world) {
    if (tweens_.empty()) return;
    const double dt = world.clock().frameTime();
    const std::uint64_t frame = world.clock().frameCount();
    // While paused nothing advances, but the sweep below still clears tweens stopped in the
    // meantime.
    if (dt > 0) {
        // Over the tweens present now: callbacks may start more, which begin
        // next frame anyway. Tweens are heap-stable, so a callback that starts
        // one does not move the tween being run.
        const std::size_t n = tweens_.size();
        for (std::size_t i = 0; i < n; ++i) advance(*tweens_[i], dt, frame);
    }
    // Ended tweens are kept for the next starts, in order for the live ones.
    std::size_t live = 0;
    // Dead tweens move to the spares and live ones close the gaps in order. With A dead and B, C
    // live, B goes to slot 0, C to slot 1, and live ends at 2. The index test avoids moving an
    // entry onto itself.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i]->dead) spare_.push_back(std::move(tweens_[i]));
        else if (live++ != i) tweens_[live - 1] = std::move(tweens_[i]);
    }
    // Cuts off only entries already moved from.
    tweens_.resize(live);
    rebuildOffsets();
}

void Tweens::advance(Tween& t, double dt, std::uint64_t frame) {
    if (t.dead || t.bornFrame >= frame) return;
    GameObject* obj = t.object.get();
    // Ends silently, with neither onUpdate nor onComplete.
    if (!obj || obj->isDestroyed() || !obj->activeInHierarchy()) {
        t.dead = true;
        return;
    }
    t.elapsed += dt;
    // Time past the delay is not lost: with a delay of 0.1 and 0.12 elapsed, the first run is
    // already 0.02.
    if (t.elapsed + kTimeEpsilon < t.delay) return;
    if (!t.begun) {
        t.begun = true;
        begin(t, *obj);
    }
    const double run = t.elapsed - t.delay;
    const bool done = run + kTimeEpsilon >= t.time;
    // The done case gives exactly 1 and also keeps a zero time out of the division.
    const double p = done ? 1.0 : run / t.time;
    const double e = ease(t.ease, p);
    apply(t, *obj, p, e, done);
    if (!t.onUpdate.empty()) {
        // Value tweens send the current number, exactly the goal at the end. Other kinds send
        // eased progress, which back and elastic curves can take outside 0 to 1.
        double v = t.kind != TweenKind::Value ? e : (done ? t.to.x : lerpScalar(t.from.x, t.to.x, e));
        deliver(t.target, t.onUpdate, static_cast<float>(v));
    }
    if (!done || t.dead) return;  // its own update may have replaced, stopped or removed it
    // Marked before the message, so the receiver already sees the tween as not running and can
    // start the next one.
    t.dead = true;
    if (!t.onComplete.empty()) deliver(t.target, t.onComplete, MethodArg{});
}

void Tweens::begin(Tween& t, GameObject& obj) {
    Transform& tr = obj.transform();
    switch (t.kind) {
        case TweenKind::Move: {
            Vec3 p = t.local ? tr.localPosition() : tr.position();
            if (t.axisOnly) t.from.x = component(p, t.axis);
            else t.from = p;
            break;
        }
        case TweenKind::Rotate:
            t.from = t.local ? tr.localEulerAngles() : tr.eulerAngles();
            // From 350 to 10 degrees the plain difference is -340; wrapped it is +20, so the
            // object turns forward through 360.
            t.delta = {wrapAngle(t.to.x - t.from.x), wrapAngle(t.to.y - t.from.y), wrapAngle(t.to.z - t.from.z)};
            break;
        case TweenKind::Scale: t.from = tr.localScale(); break;
        case TweenKind::Color:
            if (t.colorMode == ColorMode::From || t.colorMode == ColorMode::FadeFrom) break;  // set up at start
            collectColorTargets(obj, t.tracks);
            for (ColorTrack& k : t.tracks) {
                k.from = k.target->tweenColor();
                // Each target fades from its own colour, so a group with mixed colours keeps them
                // while sharing the final alpha.
                k.to = t.colorMode == ColorMode::To ? t.color : k.from.withAlpha(t.color.a);
            }
            break;
        // Nothing to read from the object: a value brings its own start, and shakes and punches
        // only add draw offsets.
        case TweenKind::Value:
        case TweenKind::Shake:
        case TweenKind::Punch: break;
    }
}

void Tweens::apply(Tween& t, GameObject& obj, double p, double e, bool done) {
    Transform& tr = obj.transform();
    switch (t.kind) {
        case TweenKind::Move: {
            Vec3 pos = done ? t.to : lerp(t.from, t.to, e);
            if (t.axisOnly) {
                // Read afresh each frame, so other code may move the remaining two axes while this
                // one is driven.
                pos = t.local ? tr.localPosition() : tr.position();
                component(pos, t.axis) = done ? t.to.x : lerpScalar(t.from.x, t.to.x, e);
            }
            if (t.local) tr.setLocalPosition(pos);
            else tr.setPosition(pos);
            break;
        }
        case TweenKind::Rotate: {
            // At e 0.5, from 350 with a delta of 20 gives 360. The last frame uses the given
            // angles themselves, so no rounding remains.
            Quat q = Quat::fromEuler(done ? t.to : t.from + t.delta * e);
            if (t.local) tr.setLocalRotation(q);
            else tr.setRotation(q);
            break;
        }
        case TweenKind::Scale: tr.setLocalScale(done ? t.to : lerp(t.from, t.to, e)); break;
        case TweenKind::Color:
            for (ColorTrack& k : t.tracks)
                if (k.owner) k.target->setTweenColor(done ? k.to : Color::lerp(k.from, k.to, static_cast<float>(e)));
            break;
        case TweenKind::Value: break;
        case TweenKind::Shake: {
            // Uses plain progress, so the chosen ease does not shape a shake. An amount of 0.4 at
            // half time swings within 0.2 either way.
            const double left = done ? 0.0 : 1.0 - p;
            auto swing = [&](double amount) { return amount * left * (2 * shakeRandom_.unit() - 1); };
            // Braces evaluate left to right, which fixes the order of the three random draws.
            t.positionOffset = {swing(t.to.x), swing(t.to.y), swing(t.to.z)};
            break;
        }
        case TweenKind::Punch:
            // Follows plain progress as well. At p = 1/12 the sine is 1 and the envelope about
            // 0.84, so a punch of 30 degrees shows about 25.
            t.rotationOffset = done ? Quat::identity() : Quat::fromEuler(t.to * punchCurve(p));
            break;
    }
}

// --- draw offsets --------------------------------------------------------------

void Tweens::setFrameOffsets(const std::vector<Offset>& offsets) {
    // Going from some offsets to none must still rebuild, or the old ones would stay drawn.
    if (offsets.empty() && frameOffsets_.empty()) return;
    frameOffsets_ = offsets;
    rebuildOffsets();
}

void Tweens::rebuildOffsets() {
    // Starts from the offsets given for the frame; tweens add on top, so a shaken moving body gets
    // both.
    offsets_ = frameOffsets_;
    for (const auto& up : tweens_) {
        const Tween& t = *up;
        // A delayed shake still has no offset to add.
        if (t.dead || !t.begun || (t.kind != TweenKind::Shake && t.kind != TweenKind::Punch)) continue;
        const GameObject* g = t.object.get();
        if (!g) continue;
        // A plain search, because the lookup table still describes the previous offsets here.
        auto it = std::find_if(offsets_.begin(), offsets_.end(), [g](const Offset& o) { return o.object == g; });
        if (it == offsets_.end()) it = offsets_.insert(offsets_.end(), Offset{g, Vec3{}, Quat::identity()});
        if (t.kind == TweenKind::Shake) it->position += t.positionOffset;
        else it->rotation = (it->rotation * t.rotationOffset).normalized();
    }
    // Every drawn object asks for its offset each frame: an open-addressing
    // table by object, at most half full. The first offset of an object is
    // the one kept, as a scan finds it. assign() keeps the capacity, so a
    // steady frame allocates nothing.
    std::size_t size = 16;
    while (size < 2 * offsets_.size()) size *= 2;
    // 8 offsets fit in 16 slots; 9 need 32. The free half guarantees an empty slot, which is what
    // ends each probe.
    slots_.assign(size, Slot{nullptr, 0});
    // The base-2 logarithm of the size, 4 for 16 slots; slotOf shifts by it, so both must change
    // together.
    slotBits_ = 0;
    while ((std::size_t{1} << slotBits_) < size) ++slotBits_;
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        // Probing stops at a free slot or at the same object, wrapping at the end through the
        // power-of-two mask.
        std::size_t at = slotOf(offsets_[i].object);
        while (slots_[at].object && slots_[at].object != offsets_[i].object) at = (at + 1) & (size - 1);
        if (!slots_[at].object) slots_[at] = Slot{offsets_[i].object, i};
    }
}

std::size_t Tweens::slotOf(const GameObject* obj) const {
    auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(obj));
    // Takes the top bits of the product, because the low bits of aligned addresses hardly differ.
    // With 16 slots the shift is 60 and the result 0 to 15.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - slotBits_));
}

const Tweens::Offset* Tweens::findOffset(const GameObject& obj) const {
    // Also guards the mask below, which needs a table built by rebuildOffsets. The returned
    // pointer is good only until the next rebuild.
    if (offsets_.empty()) return nullptr;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = slotOf(&obj); slots_[at].object; at = (at + 1) & mask)
        if (slots_[at].object == &obj) return &offsets_[slots_[at].index];
    return nullptr;
}

// Looks at the ancestors only; the caller checks the object itself.
bool Tweens::offsetAbove(const Transform& t) const {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (findOffset(p->gameObject())) return true;
    return false;
}

Vec3 Tweens::drawOffset(const GameObject& obj) const {
    const Offset* o = findOffset(obj);
    return o ? o->position : Vec3{};
}

Quat Tweens::drawRotationOffset(const GameObject& obj) const {
    const Offset* o = findOffset(obj);
    return o ? o->rotation : Quat::identity();
}

// Takes a point from t's space to the world: scale, rotate, shift, then the same in each parent. A
// position offset therefore acts in the parent's space, and a shaken parent carries its children
// along.
Vec3 Tweens::drawPoint(const Transform& t, const Vec3& local) const {
    const Offset* o = findOffset(t.gameObject());
    // Multiplied on the right, so the punch turns about the object's own axes.
    Quat r = o ? (t.localRotation() * o->rotation).normalized() : t.localRotation();
    Vec3 p = r * scale(t.localScale(), local) + t.localPosition() + (o ? o->position : Vec3{});
    return t.parent() ? drawPoint(*t.parent(), p) : p;
}

Quat Tweens::drawRotation(const Transform& t) const {
    const Offset* o = findOffset(t.gameObject());
    Quat r = o ? (t.localRotation() * o->rotation).normalized() : t.localRotation();
    return t.parent() ? (drawRotation(*t.parent()) * r).normalized() : r;
}

void Tweens::drawPose(const Transform& t, Vec3& position, Quat& rotation) const {
    if (offsets_.empty()) {
        position = t.position();
        rotation = t.rotation();
        return;
    }
    // The object's own rotation offset is left out here, as it turns the object about its origin
    // without moving that origin.
    Vec3 local = t.localPosition() + drawOffset(t.gameObject());
    position = t.parent() ? drawPoint(*t.parent(), local) : local;
    rotation = drawRotation(t);
}

Mat4 Tweens::drawMatrix(const Transform& t) const {
    const Offset* o = findOffset(t.gameObject());
    // Nothing offset on the chain: the product below is the transform's own
    // cached world matrix, worked out with the same formula.
    if (!o && !offsetAbove(t)) return t.worldMatrix();
    Quat r = o ? (t.localRotation() * o->rotation).normalized() : t.localRotation();
    Mat4 m = Mat4::trs(t.localPosition() + (o ? o->position : Vec3{}), r, t.localScale());
    // Each parent repeats the check, so the recursion ends at the cached matrix once nothing from
    // there upwards is offset.
    return t.parent() ? drawMatrix(*t.parent()) * m : m;
}

}  // namespace zel
