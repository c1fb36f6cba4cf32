// Tweens in a real World: poses land exactly, callbacks arrive by name in
// order, replacement and removal end tweens silently, time scale 0 freezes
// them, and shakes and punches never touch the transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/Tweens.h"

namespace zel {
namespace {

// The tests start tweens through the Tweens module of a World, tick it a counted number of frames,
// and compare transforms, colours, draw offsets and recorded callbacks with values worked out by
// hand. Small behaviours play the game's part: one records callbacks, others move their object or
// start tweens from inside a frame. With this step a one second tween is 8 frames, so most
// expected positions can be compared with plain equality. Shakes and punches are read through the
// draw functions, since they add to what is drawn and not to the transform.
constexpr double kFrame = 0.125;  // exact in binary, so progress is exact too

// Receives tween callbacks by name and records them.
class TweenListener final : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<float> values;
    // When set, the first update starts this value tween on the object (replacing the running one).
    bool restartOnUpdate = false;
    // When set, the completion starts a second value tween, as a count-up chain does.
    bool chainOnFinish = false;

    // Tweens find their callbacks by string, so a method has to be registered here before an
    // onUpdate or onComplete name can reach it.
    static void describe(ClassInfo<TweenListener>& info) {
        METHOD(info, TweenListener, changed);
        METHOD(info, TweenListener, finished);
        METHOD(info, TweenListener, secondFinished);
    }
    void changed(float v) {
        events.push_back("changed");
        values.push_back(v);
        // The flag is cleared before the new tween starts, so the restart happens once. The
        // replacement has no onUpdate, which leaves its completion as the one further event.
        if (restartOnUpdate) {
            restartOnUpdate = false;
            Tweens::of(world()).valueTo(gameObject(), 5, 6, {.time = 0.25, .onComplete = "secondFinished"});
        }
    }
    void finished() {
        events.push_back("finished");
        // The second tween completes into secondFinished and not back into finished, so the chain
        // stops after two.
        if (chainOnFinish)
            Tweens::of(world()).valueTo(
                gameObject(), 0, 100,
                {.time = 0.5, .ease = Ease::CubicInOut, .onUpdate = "changed", .onComplete = "secondFinished"});
    }
    void secondFinished() { events.push_back("secondFinished"); }
};

// Puts its object where it wants every frame, as a following camera does.
class TweenFollower final : public Behaviour {
public:
    int frames = 0;
    Vec3 placed;
    // Position and angle are computed from the frame count, not added to the last pose, so
    // anything a tween wrote into the transform would be overwritten and a test can compare with
    // placed exactly. The z above 100000 keeps the checks far from the origin.
    void onFrame() override {
        ++frames;
        placed = {0.5 * frames, 2, 100000.0 + frames};
        transform().setPosition(placed);
        transform().setLocalEulerAngles({0, 3.0 * frames, 0});
    }
};

// Starts a move from its first frame, as game code does.
class TweenStarter final : public Behaviour {
public:
    bool started = false;
    // At 8 units in one second, linear, the move covers exactly 1 unit per 0.125 s frame.
    void onFrame() override {
        if (started) return;
        started = true;
        Tweens::of(world()).moveTo(gameObject(), {8, 0, 0}, {.time = 1, .ease = Ease::Linear});
    }
};

// Moves only x every frame.
class TweenDrifter final : public Behaviour {
public:
    // It reads the current position and writes y and z back as found, so a tween on another axis
    // and this behaviour can share one transform.
    void onFrame() override {
        Vec3 p = transform().localPosition();
        transform().setLocalPosition({p.x + 1, p.y, p.z});
    }
};

// A renderer stand-in: its colour is its own material copy.
class TweenSwatch final : public Behaviour, public ColorTarget {
public:
    Color color{0.8f, 0.2f, 0.4f, 0.9f};
    Color tweenColor() const override { return color; }
    void setTweenColor(const Color& c) override { color = c; }
};

// The world is declared first because the initialiser of tweens adds the module to it. The
// reference stays the one Tweens::of(world) returns, which the first test checks.
class TweensTest : public ::testing::Test {
protected:
    World world;
    Tweens& tweens = world.addModule(std::make_unique<Tweens>());

    GameObject& make(const char* name, GameObject* parent = nullptr) { return world.createObject(name, parent); }
    // Passing another dt lets a test run at 60 frames a second, where the step is no longer exact
    // in binary.
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
};

// For poses that went through a parent or a rotation, where rounding is expected; results that
// must land exactly are compared with EXPECT_EQ instead.
void expectNear(const Vec3& a, const Vec3& b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweensTest, OfReturnsTheWorldsOneModule) {
    EXPECT_EQ(&Tweens::of(world), &tweens);
    EXPECT_EQ(&Tweens::of(world), &tweens);
}

TEST_F(TweensTest, MovesFollowTheCurveAndLandExactlyInWorldOrLocalSpace) {
    GameObject& parent = make("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    // The parent is both moved and turned, so a tween that mixed up local and world space would
    // end somewhere clearly different.
    parent.transform().setLocalEulerAngles({0, 90, 0});
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        GameObject& obj = make("obj", &parent);
        Transform& t = obj.transform();
        auto pos = [&] { return local ? t.localPosition() : t.position(); };
        const Vec3 start = pos(), target{3, -4, 200000.25};
        ASSERT_TRUE(tweens.moveTo(obj, target, {.time = 1, .ease = Ease::Linear, .local = local}));
        // Four frames are half the second. In local space, for example, the object goes from the
        // origin to (1.5, -2, 100000.125).
        frames(4);
        expectNear(pos(), lerp(start, target, 0.5), 1e-6);
        frames(3);
        EXPECT_TRUE(tweens.isRunning(obj, TweenKind::Move));
        frames(1);
        // The local target must come back bit for bit. The world position is worked out through
        // the turned parent, so it gets a small tolerance.
        if (local) EXPECT_EQ(t.localPosition(), target);
        else expectNear(t.position(), target);
        EXPECT_FALSE(tweens.isRunning(obj, TweenKind::Move));
    }
}

TEST_F(TweensTest, DefaultsAreOneSecondOfExponentialEaseOut) {
    GameObject& obj = make("obj");
    tweens.scaleTo(obj, {3.5, 3.5, 3.5});
    frames(4);
    // The exponential ease-out is 1 - 2^(-10t). At t = 0.5 it gives 1 - 1/32 = 0.96875, so the
    // scale is 1 + 2.5 * 0.96875 = 3.421875.
    const double e = 1 - std::pow(2.0, -5);
    expectNear(obj.transform().localScale(), lerp(Vec3::one(), {3.5, 3.5, 3.5}, e));
    // At the headless 60 frames a second it ends on frame 60, not 61.
    GameObject& other = make("other");
    tweens.scaleTo(other, {2, 2, 2});
    // 1/60 has no exact binary form, so 60 steps may not add up to exactly 1. The checks on frames
    // 59 and 60 pin the end on both sides.
    frames(59, 1.0 / 60);
    EXPECT_TRUE(tweens.isRunning(other, TweenKind::Scale));
    frames(1, 1.0 / 60);
    EXPECT_FALSE(tweens.isRunning(other, TweenKind::Scale));
    EXPECT_EQ(other.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweensTest, ATweenStartedDuringAFrameMovesFromTheNextLikeATimer) {
    GameObject& obj = make("obj");
    obj.add<TweenStarter>();
    // The first frame only starts the move. Frame 2 shows 1 unit, frame 8 shows 7 with the tween
    // still running, and frame 9 lands on 8.
    frames(1);
    EXPECT_EQ(obj.transform().position(), Vec3{});
    frames(1);
    EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
    frames(6);
    EXPECT_TRUE(tweens.isRunning(obj, TweenKind::Move));
    frames(1);
    EXPECT_EQ(obj.transform().position(), (Vec3{8, 0, 0}));
    EXPECT_FALSE(tweens.isRunning(obj, TweenKind::Move));
}

TEST_F(TweensTest, AxisMoveLeavesTheOtherAxesToBehaviours) {
    GameObject& obj = make("obj");
    obj.add<TweenDrifter>();
    obj.transform().setLocalPosition({0, -40, 7});
    tweens.moveAxisTo(obj, Axis::Y, 0, {.time = 1, .ease = Ease::BackInOut, .local = true});
    frames(8);
    // The drifter added 1 to x on each of 8 frames while the tween brought y from -40 to 0. Had
    // the tween written a whole vector from its start, x would have been pulled back to 0.
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{8, 0, 7}));
}

TEST_F(TweensTest, RotationsTurnEachAngleTheShorterWayAndScalesOvershootWithTheirCurve) {
    GameObject& obj = make("obj");
    obj.transform().setLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees forward, so the half-way angle is 0. The other
    // object goes from 0 to 180 and is at 90 at the same moment.
    tweens.rotateTo(obj, {0, 10, 0}, {.time = 1, .ease = Ease::Linear});
    GameObject& flip = make("flip");
    tweens.rotateTo(flip, {180, 0, 0}, {.time = 1, .ease = Ease::Linear, .local = true});
    GameObject& icon = make("icon");
    tweens.scaleTo(icon, {3, 3, 3}, {.time = 1, .ease = Ease::ElasticOut});
    double biggest = 0;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        biggest = std::max(biggest, icon.transform().localScale().x);
    }
    // Through 0, not back round through 180.
    EXPECT_LT(angleBetween(obj.transform().rotation(), Quat::identity()), 1e-5);
    EXPECT_LT(angleBetween(flip.transform().localRotation(), Quat::fromEuler(90, 0, 0)), 1e-5);
    // The scale travels 2 units, from 1 to 3, so a peak above 3.2 means the curve went past its
    // end by more than a tenth. Clamping the progress to 1 would fail here.
    EXPECT_GT(biggest, 3.2);
    frames(4);
    EXPECT_EQ(icon.transform().localScale(), (Vec3{3, 3, 3}));
    EXPECT_LT(angleBetween(obj.transform().rotation(), Quat::fromEuler(0, 10, 0)), 1e-5);
    EXPECT_LT(angleBetween(flip.transform().localRotation(), Quat::fromEuler(180, 0, 0)), 1e-5);
}

TEST_F(TweensTest, ValueTweenWaitsItsDelayThenEndsOnItsExactValueBeforeCompleting) {
    GameObject& panel = make("panel");
    auto* l = panel.add<TweenListener>();
    tweens.valueTo(
        panel, 0, 37,
        {.time = 1, .delay = 0.5, .ease = Ease::CubicInOut, .onUpdate = "changed", .onComplete = "finished"});
    // The delay is 4 frames, so after 3 there must be no callback, not even an update with the
    // start value.
    frames(3);
    EXPECT_TRUE(l->events.empty());
    // The tween ends on frame 12, and the run goes on to frame 23. The count below, one event more
    // than there are values, shows that nothing is called after the completion.
    frames(20);
    ASSERT_GE(l->values.size(), 8u);
    EXPECT_EQ(l->values.back(), 37.0f);
    for (std::size_t i = 1; i < l->values.size(); ++i) EXPECT_LE(l->values[i - 1], l->values[i]);
    ASSERT_EQ(l->events.size(), l->values.size() + 1);
    EXPECT_EQ(l->events.back(), "finished");
    // Half way through its second, the cubic in-out is half way.
    EXPECT_NEAR(l->values[l->values.size() - 5], 18.5f, 1e-4);
}

TEST_F(TweensTest, CallbacksGoToTheGivenTargetAndOtherKindsReportProgress) {
    GameObject& avatar = make("avatar");
    auto* own = avatar.add<TweenListener>();
    GameObject& display = make("display");
    auto* l = display.add<TweenListener>();
    tweens.scaleTo(avatar, {3.5, 3.5, 3.5}, {.target = &display, .onUpdate = "changed", .onComplete = "finished"});
    frames(8);
    EXPECT_TRUE(own->events.empty());
    ASSERT_FALSE(l->values.empty());
    // A tween that is not a value tween passes its progress to onUpdate, so the last update is 1
    // and not the scale of 3.5.
    EXPECT_EQ(l->values.back(), 1.0f);
    EXPECT_EQ(l->events.back(), "finished");
    // A method name nobody registers is delivered to no one, silently.
    const std::size_t errors = Log::errorCount();
    tweens.valueTo(display, 0, 1, {.time = 0.125, .onUpdate = "nobodyHasThis", .onComplete = "norThis"});
    frames(2);
    EXPECT_EQ(l->events.back(), "finished");
    EXPECT_EQ(Log::errorCount(), errors);
}

TEST_F(TweensTest, ACompletionCanStartTheNextTweenOfTheSameKind) {
    GameObject& panel = make("panel");
    auto* l = panel.add<TweenListener>();
    l->chainOnFinish = true;
    tweens.valueTo(panel, 0, 12, {.time = 0.5, .onUpdate = "changed", .onComplete = "finished"});
    // Four frames finish the first tween, and its completion starts the second in the same frame.
    // The last value is still 12, so the second has not updated yet. Removing the finished tween
    // must not take its successor of the same kind with it.
    frames(4);
    ASSERT_EQ(l->events.back(), "finished");
    EXPECT_EQ(l->values.back(), 12.0f);
    const std::size_t firstUpdates = l->values.size();
    frames(4);
    EXPECT_EQ(l->events.back(), "secondFinished");
    EXPECT_EQ(l->values.back(), 100.0f);
    EXPECT_EQ(l->values.size(), firstUpdates + 4);  // the second ran its whole half second
}

TEST_F(TweensTest, ANewTweenOfTheSameKindReplacesTheRunningOneWhichCallsNothingMore) {
    GameObject& obj = make("obj");
    auto* l = obj.add<TweenListener>();
    tweens.valueTo(obj, 0, 1, {.time = 1, .onUpdate = "changed", .onComplete = "finished"});
    tweens.moveTo(obj, {0, 5, 0}, {.time = 0.5});
    // The object has no colour target, yet the fade is accepted and counts as one of the 3 running
    // tweens below.
    tweens.fadeTo(obj, 0.5f, {.time = 0.5});
    frames(2);
    // The new value tween has no onUpdate, so any further value in the list would come from the
    // replaced one.
    tweens.valueTo(obj, 50, 60, {.time = 0.5, .onComplete = "secondFinished"});
    EXPECT_EQ(tweens.count(), 3u);
    const std::size_t updates = l->values.size();
    // This runs past frame 8, where the first tween would have ended, so a completion count of 0
    // shows it was dropped and not merely late.
    frames(8);
    EXPECT_EQ(l->values.size(), updates);
    EXPECT_EQ(l->events.back(), "secondFinished");
    EXPECT_EQ(std::count(l->events.begin(), l->events.end(), "finished"), 0);
    // Other kinds on the same object were not touched.
    EXPECT_EQ(obj.transform().position(), (Vec3{0, 5, 0}));

    // Replaced from inside its own last update: no completion follows.
    GameObject& other = make("other");
    auto* m = other.add<TweenListener>();
    m->restartOnUpdate = true;
    // One frame long, so its first update is also its last, and the listener starts the
    // replacement in that very call. The exact list below also shows that the replacement, 2
    // frames long, completes once.
    tweens.valueTo(other, 0, 1, {.time = kFrame, .onUpdate = "changed", .onComplete = "finished"});
    frames(4);
    EXPECT_EQ(m->events, (std::vector<std::string>{"changed", "secondFinished"}));
}

// The actions are lambdas without captures, which convert to plain function pointers; what they
// need comes in as arguments.
struct EndCase {
    const char* name;
    void (*act)(World&, GameObject& parent, GameObject& obj);
};

TEST_F(TweensTest, RemovalOrDeactivationMidTweenEndsItSilentlyForGood) {
    const EndCase cases[] = {
        {"destroy", [](World& w, GameObject&, GameObject& o) { w.destroy(o); }},
        {"destroy parent", [](World& w, GameObject& p, GameObject&) { w.destroy(p); }},
        {"deactivate", [](World&, GameObject&, GameObject& o) { o.setActive(false); }},
        {"deactivate parent", [](World&, GameObject& p, GameObject&) { p.setActive(false); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The callbacks go to a separate object that stays alive and active in each case. If they
        // went to the tweened object, silence could just mean that nobody was left to hear them.
        GameObject& watcher = make("watcher");
        auto* l = watcher.add<TweenListener>();
        GameObject& parent = make("parent");
        GameObject& obj = make("obj", &parent);
        // These handles give null once their object is gone, which lets the code below tell
        // destroyed objects from deactivated ones without touching a dead reference.
        Ref<GameObject> ref(&obj), parentRef(&parent);
        TweenOptions opts{
            .time = 1, .ease = Ease::Linear, .target = &watcher, .onUpdate = "changed", .onComplete = "finished"};
        tweens.moveTo(obj, {8, 0, 0}, opts);
        tweens.valueTo(obj, 0, 1, opts);
        tweens.shakePosition(obj, {1, 1, 1}, opts);
        frames(2);
        const std::size_t seen = l->events.size();
        c.act(world, parent, obj);
        // Asked before another tick, so the tweens and the shake offset have to be gone as soon as
        // the object or its parent is removed or hidden.
        EXPECT_EQ(tweens.drawOffset(obj), Vec3{});
        EXPECT_EQ(tweens.count(), 0u);
        frames(12);
        EXPECT_EQ(l->events.size(), seen);
        if (GameObject* o = ref.get()) {  // deactivated: shown again, it stays where it stopped
            o->setActive(true);
            parent.setActive(true);
            frames(12);
            // Two of the 8 frames were run before the object was hidden, which is 2 of 8 units.
            // Staying there for 12 more frames shows that the move does not resume.
            EXPECT_EQ(o->transform().position(), (Vec3{2, 0, 0}));
            EXPECT_EQ(l->events.size(), seen);
        }
        // In the parent-destroyed case the handle is already null. The cleanup keeps objects from
        // one case out of the next.
        if (GameObject* p = parentRef.get()) world.destroy(*p);
        world.destroy(watcher);
        frames(1);
    }
}

TEST_F(TweensTest, RemovingTheCallbackTargetLeavesTheTweenRunningQuietly) {
    GameObject& obj = make("obj");
    GameObject& display = make("display");
    display.add<TweenListener>();
    tweens.moveTo(obj, {1, 2, 3}, {.time = 0.5, .target = &display, .onUpdate = "changed", .onComplete = "finished"});
    frames(1);
    world.destroy(display);
    // One frame before the removal and 4 after it cover the half second, so the move has to land
    // although its callbacks have nowhere to go.
    frames(4);
    EXPECT_EQ(obj.transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(TweensTest, StartingOnAnInactiveOrRemovedObjectDoesNothing) {
    GameObject& hidden = make("hidden");
    hidden.setActive(false);
    // The start is refused, not put off: it returns false, nothing is counted, and showing the
    // object later does not set it moving.
    EXPECT_FALSE(tweens.moveTo(hidden, {1, 0, 0}));
    GameObject& gone = make("gone");
    world.destroy(gone);
    EXPECT_FALSE(tweens.valueTo(gone, 0, 1));
    EXPECT_EQ(tweens.count(), 0u);
    hidden.setActive(true);
    frames(10);
    EXPECT_EQ(hidden.transform().position(), Vec3{});
}

TEST_F(TweensTest, TimeScaleZeroFreezesTweensTheirDelaysAndTheirShakes) {
    GameObject& obj = make("obj");
    auto* l = obj.add<TweenListener>();
    tweens.moveTo(obj, {4, 0, 0}, {.time = 0.5, .delay = 0.25, .ease = Ease::Linear, .onComplete = "finished"});
    GameObject& cam = make("cam");
    tweens.shakePosition(cam, {1, 1, 1}, {.time = 1});
    frames(3);  // delay over, a quarter of the move done
    EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
    const Vec3 shaken = tweens.drawOffset(cam);
    // At scale 0 frames still run but tween time stands still. The shake has to hold its last
    // offset, because picking a new one each frame would make a paused picture jitter.
    world.clock().setTimeScale(0);
    frames(30);
    EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(tweens.drawOffset(cam), shaken);
    EXPECT_TRUE(l->events.empty());
    world.clock().setTimeScale(1);
    // The move takes 4 frames and had done 1 before the pause. Two more leave it at three quarters
    // without a completion, and the next one finishes it.
    frames(2);
    EXPECT_TRUE(l->events.empty());
    frames(1);
    EXPECT_EQ(l->events, std::vector<std::string>{"finished"});

    // A delay does not run while paused either.
    world.clock().setTimeScale(0);
    // With a time of 0 the move would jump as soon as its delay ended, so staying at 4 shows that
    // the delay did not advance.
    tweens.moveTo(obj, {0, 0, 0}, {.time = 0, .delay = 0.25});
    frames(10);
    EXPECT_EQ(obj.transform().position(), (Vec3{4, 0, 0}));
}

TEST_F(TweensTest, DelayKeepsTheObjectWhereItIsAndTakesTheStartWhenItEnds) {
    GameObject& item = make("item");
    item.transform().setLocalPosition({0, 40, 0});
    tweens.moveTo(item, {0, 0, 0}, {.time = 0.5, .delay = 0.5, .ease = Ease::Linear, .local = true});
    frames(3);
    EXPECT_EQ(item.transform().localPosition(), (Vec3{0, 40, 0}));
    item.transform().setLocalPosition({0, 20, 0});
    frames(2);  // the delay ends on frame 4, which starts from 20; a frame later a quarter is done
    // A quarter of the way from 20 to 0 is 15. A start taken when the tween was created, at 40,
    // would give 30.
    EXPECT_EQ(item.transform().localPosition(), (Vec3{0, 15, 0}));
}

// Frame offsets for many objects (as the physics gives one per moving body):
// each object finds its own, the first of two for one object wins, a child is
// drawn with its parent's, and an object with none on its chain is drawn at
// exactly its world matrix.
TEST_F(TweensTest, FrameOffsetsAreFoundPerObjectAmongMany) {
    std::vector<GameObject*> bodies;
    std::vector<Tweens::Offset> offsets;
    for (int i = 0; i < 40; ++i) {
        GameObject& b = make("body");
        b.transform().setLocalPosition({static_cast<double>(i), 0, 0});
        bodies.push_back(&b);
        offsets.push_back({&b, Vec3{0, 0, 0.5 * i}, Quat::identity()});
    }
    offsets.push_back({bodies[3], Vec3{9, 9, 9}, Quat::identity()});  // a second for body 3: not used
    GameObject& child = make("child", bodies[7]);
    child.transform().setLocalPosition({0, 1, 0});
    GameObject& still = make("still");
    still.transform().setLocalPosition({0, 0, 5});
    still.transform().setLocalEulerAngles({0, 30, 0});
    GameObject& stillChild = make("stillChild", &still);
    stillChild.transform().setLocalPosition({1, 2, 3});
    // The offsets go in as one list in which an object may appear twice, as body 3 does here with
    // its own entry ahead of the extra one.
    tweens.setFrameOffsets(offsets);

    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(tweens.drawOffset(*bodies[static_cast<std::size_t>(i)]), (Vec3{0, 0, 0.5 * i}));
    EXPECT_EQ(tweens.drawOffset(still), Vec3{});
    // Body 7 stands at x = 7 and is drawn 3.5 further along z. The child sits 1 above it, so its
    // origin is drawn at (7, 1, 3.5).
    expectNear(tweens.drawMatrix(child.transform()).transformPoint({}), Vec3{7, 1, 3.5});
    for (const GameObject* g : {&still, &stillChild}) {
        Mat4 drawn = tweens.drawMatrix(g->transform());
        const Mat4& placed = g->transform().worldMatrix();
        // Each matrix entry is compared for equality, so an object without an offset may not be
        // rebuilt from position, rotation and scale, which could change the last bits.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_EQ(drawn.m[c][r], placed.m[c][r]);
    }
    // A smaller set replaces the larger one.
    tweens.setFrameOffsets({{bodies[39], Vec3{1, 0, 0}, Quat::identity()}});
    EXPECT_EQ(tweens.drawOffset(*bodies[39]), (Vec3{1, 0, 0}));
    EXPECT_EQ(tweens.drawOffset(*bodies[3]), Vec3{});
    expectNear(tweens.drawMatrix(child.transform()).transformPoint({}), Vec3{7, 1, 0});
}

TEST_F(TweensTest, ShakeMovesOnlyTheDrawnPoseAndLeavesTheObjectWhereItsBehaviourPutIt) {
    GameObject& cam = make("cam");
    auto* follow = cam.add<TweenFollower>();
    GameObject& child = make("child", &cam);
    child.transform().setLocalPosition({0, 0, 1});
    // The first number of the seeded stream is noted and the seed set again. If the shake took
    // even one number from this generator, the last check of the test would see a different one.
    Random::seed(7);
    const double firstDraw = Random::unit();
    Random::seed(7);

    tweens.shakePosition(cam, {1, 1, 1}, {.time = 0.6});
    bool moved = false;
    for (int i = 1; i <= 4; ++i) {
        frames(1);
        const Transform& t = cam.transform();
        EXPECT_EQ(t.position(), follow->placed);
        Vec3 off = tweens.drawOffset(cam);
        // The shake may reach at most its amount of 1 times the share of time left: about 0.79
        // after the first frame and 0.17 after the fourth. The tiny addition allows for rounding.
        const double bound = 1 - i * kFrame / 0.6 + 1e-12;
        EXPECT_LE(std::abs(off.x), bound);
        EXPECT_LE(std::abs(off.y), bound);
        EXPECT_LE(std::abs(off.z), bound);
        // The limits alone would also accept a shake that never moved, so some frame has to be off
        // by more than 0.01.
        moved = moved || off.sqrLength() > 1e-4;
        Vec3 drawnAt;
        Quat drawnRot;
        tweens.drawPose(t, drawnAt, drawnRot);
        expectNear(drawnAt, t.position() + off);
        EXPECT_LT(angleBetween(drawnRot, t.rotation()), 1e-5);
        // Children are drawn shaken with their parent.
        expectNear(tweens.drawMatrix(child.transform()).transformPoint({}), child.transform().position() + off);
    }
    EXPECT_TRUE(moved);
    frames(1);  // 0.625 s: over
    EXPECT_FALSE(tweens.isRunning(cam, TweenKind::Shake));
    EXPECT_FALSE(tweens.hasDrawOffsets());
    EXPECT_EQ(tweens.drawOffset(cam), Vec3{});
    EXPECT_EQ(cam.transform().position(), follow->placed);
    Vec3 drawnAt;
    Quat drawnRot;
    tweens.drawPose(cam.transform(), drawnAt, drawnRot);
    // Exact again, since with no offset left the drawn pose has to be the transform's own.
    EXPECT_EQ(drawnAt, follow->placed);
    // The shake drew from its own generator: the game's random stream is untouched.
    EXPECT_EQ(Random::unit(), firstDraw);
}

TEST_F(TweensTest, PunchSwingsTheDrawnRotationBothWaysAndSettlesBack) {
    GameObject& cam = make("cam");
    auto* follow = cam.add<TweenFollower>();
    tweens.punchRotation(cam, {0, 30, 0}, {.time = 0.5});
    double most = 0, least = 0;
    // Half a second is 30 frames at this step. The loop stops one short, so every pose in it is
    // read during the punch, and the frame after it must end the swing.
    for (int i = 0; i < 29; ++i) {
        frames(1, 1.0 / 60);
        EXPECT_LT(angleBetween(cam.transform().localRotation(), Quat::fromEuler(0, 3.0 * follow->frames, 0)), 1e-5);
        Quat off = tweens.drawRotationOffset(cam);
        // The angle is wrapped so that a swing to the other side reads as negative, which the
        // smallest value depends on.
        double y = wrapAngle(off.eulerAngles().y);
        EXPECT_NEAR(wrapAngle(off.eulerAngles().x), 0, 1e-9);
        most = std::max(most, y);
        least = std::min(least, y);
        Vec3 at;
        Quat drawn;
        tweens.drawPose(cam.transform(), at, drawn);
        // The offset is multiplied on the right, so the swing is about the object's own axes,
        // after the rotation its behaviour gave it.
        EXPECT_LT(angleBetween(drawn, cam.transform().rotation() * off), 1e-5);
    }
    EXPECT_GT(most, 15);
    EXPECT_LE(most, 30);
    EXPECT_LT(least, -5);
    frames(1, 1.0 / 60);
    EXPECT_EQ(tweens.drawRotationOffset(cam), Quat::identity());
    EXPECT_FALSE(tweens.hasDrawOffsets());
    EXPECT_LT(angleBetween(cam.transform().rotation(), Quat::fromEuler(0, 3.0 * follow->frames, 0)), 1e-5);
}

TEST_F(TweensTest, FadeInActsOnEveryColourTargetOfTheObjectAndItsChildren) {
    GameObject& panel = make("panel");
    auto* own = panel.add<TweenSwatch>();
    GameObject& label = make("label", &panel);
    auto* text = label.add<TweenSwatch>();
    text->color = {0, 0, 1, 1};
    GameObject& hiddenIcon = make("icon", &label);
    auto* icon = hiddenIcon.add<TweenSwatch>();
    // An inactive child still takes part in the fade; otherwise it would show at full alpha if it
    // were switched on half way.
    hiddenIcon.setActive(false);
    GameObject& gone = make("gone", &panel);
    gone.add<TweenSwatch>();
    GameObject& elsewhere = make("elsewhere");
    auto* other = elsewhere.add<TweenSwatch>();
    // The starting colours are kept before the fade, because fadeFrom changes them in the call
    // itself.
    const Color ownStart = own->color, textStart = text->color, otherStart = other->color;

    tweens.fadeFrom(panel, 0, {.time = 1, .delay = 0.25, .ease = Ease::CubicInOut});
    // At once, and through the delay: transparent, same hue.
    EXPECT_EQ(own->color, ownStart.withAlpha(0));
    EXPECT_EQ(text->color, textStart.withAlpha(0));
    EXPECT_EQ(icon->color.a, 0.0f);
    frames(2);
    EXPECT_EQ(own->color, ownStart.withAlpha(0));
    world.destroy(gone);  // a child removed mid-fade is simply left out
    frames(4);
    // Two frames of delay and 4 of the 8 fade frames have passed, so the curve is at one half.
    // Each target goes to its own alpha: 0.45 for the panel, which started at 0.9, and 0.5 for the
    // label.
    EXPECT_NEAR(own->color.a, ownStart.a * 0.5f, 1e-6);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-6);
    EXPECT_EQ(text->color.b, 1.0f);
    frames(4);
    EXPECT_EQ(own->color, ownStart);
    EXPECT_EQ(text->color, textStart);
    // The icon was made with the same default colour as the panel and never changed, so the
    // panel's start serves as its expected end.
    EXPECT_EQ(icon->color, ownStart);
    EXPECT_EQ(other->color, otherStart);

    // To a colour, and an alpha fade up as a splash logo does.
    tweens.colorTo(panel, {0, 1, 0, 1}, {.time = 0.5});
    frames(4);
    // Alpha is part of the target colour, so the panel's 0.9 becomes 1 here along with the new
    // hue.
    EXPECT_EQ(own->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    other->color.a = 0;
    tweens.fadeTo(elsewhere, 1);
    // No options were given, so the fade takes the default second, 8 frames.
    frames(8);
    EXPECT_EQ(other->color, otherStart.withAlpha(1));
}

}  // namespace
}  // namespace zel
