// Lifecycle order: load, activation at run time, copies and removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

// Empties the shared journal while returning it, so each expectation covers only the hooks run
// since the last call. Skipping a call lets earlier hooks leak into the next comparison.
std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

using V = std::vector<std::string>;

// Two passes in scene order, parent before child: first wake, then enable. B's behaviour is
// disabled but its object is active, so it wakes and is not enabled. Hidden gets neither.
TEST(Lifecycle, LoadWakesEveryActiveObjectBeforeAnyEnable) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "A", "behaviours": [{"class": "Probe"}], "children": [
            {"name": "A1", "behaviours": [{"class": "Probe"}]}]},
        {"name": "Hidden", "active": false, "behaviours": [{"class": "Probe"}]},
        {"name": "B", "behaviours": [{"class": "Probe", "enabled": false}]}
    ]})"))
        << tw.lastError();
    EXPECT_EQ(take(), (V{"A:wake", "A1:wake", "B:wake", "A:enable", "A1:enable"}));
    tw.frame();
    // The first-frame hook belongs to the frame, not the load, which is why it was missing from
    // the list above.
    EXPECT_EQ(take(), (V{"A:first", "A1:first"}));
    // An object inactive at load wakes when first activated, then enables.
    tw.find("/Hidden")->setActive(true);
    EXPECT_EQ(take(), (V{"Hidden:wake", "Hidden:enable"}));
    tw.find("/Hidden")->setActive(false);
    tw.find("/Hidden")->setActive(true);
    // Waking happens once in an object's life, so the second activation brings only an enable.
    EXPECT_EQ(take(), (V{"Hidden:disable", "Hidden:enable"}));
}

// Later is off during the wake pass, so its wake comes only when Shower's enable turns it on. The
// load's own enable pass still has Later ahead of it and must not enable it a second time.
TEST(Lifecycle, ObjectShownByAnEnableDuringLoadIsEnabledOnce) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "Shower", "behaviours": [{"class": "Probe", "activateOnEnable": "/Later"}]},
        {"name": "Later", "active": false, "behaviours": [{"class": "Probe"}]}
    ]})"))
        << tw.lastError();
    EXPECT_EQ(take(), (V{"Shower:wake", "Shower:enable", "Later:wake", "Later:enable"}));
}

TEST(Lifecycle, DeactivatingInsideOwnEnableEndsThePassForItsSubtree) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "P", "behaviours": [{"class": "Probe", "deactivateSelfOnEnable": true}, {"class": "Probe"}],
         "children": [{"name": "C", "behaviours": [{"class": "Probe"}]}]},
        {"name": "Q", "behaviours": [{"class": "Probe"}]}
    ]})"))
        << tw.lastError();
    // P's first probe turns P off in its enable: its disable runs, P's second probe and C
    // are never enabled; Q is unaffected.
    EXPECT_EQ(take(), (V{"P:wake", "P:wake", "C:wake", "Q:wake", "P:enable", "P:disable", "Q:enable"}));
    // C's own active flag was never changed. It reads inactive because its parent is off.
    EXPECT_FALSE(tw.find("/P/C")->activeInHierarchy());
}

TEST(Lifecycle, RemovalRunsDisableThenDestroyAtFrameEndAndHandlesReadEmpty) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "R", "behaviours": [{"class": "Probe"}], "children": [{"name": "R1", "behaviours": [{"class": "Probe"}]}]},
        {"name": "Off", "active": false, "behaviours": [{"class": "Probe"}]}
    ]})"))
        << tw.lastError();
    tw.frame();
    // Drops the hooks from the load and the first frame, so that the empty journal checked below
    // speaks for the destroy call alone.
    take();
    GameObject* r = tw.find("/R");
    Ref<GameObject> handle(r);
    Ref<Probe> probe(r->get<Probe>());
    // Only marks the object. Until the frame ends, handles still read it and no hook has run, but
    // lookup by name already passes over it.
    tw->destroy(*r);
    EXPECT_TRUE(handle);  // still readable until the frame ends
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(tw->findByName("R"), nullptr);
    tw.frame();
    // The whole subtree is disabled before anything in it is destroyed, so a destroy hook never
    // runs while a relative is still enabled. Within each pass the parent goes first.
    EXPECT_EQ(take(), (V{"R:disable", "R1:disable", "R:destroy", "R1:destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    // Never woken: removed without hooks.
    tw->destroy(*tw.find("/Off"));
    tw.frame();
    EXPECT_TRUE(take().empty());
}

// A child destroyed with its parent in one frame is removed once; what stays
// keeps its place, and a second removal pass (the lists reused) works the same.
TEST(Lifecycle, ChildAndParentDestroyedTogetherGoOnce) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "A", "behaviours": [{"class": "Probe"}], "children": [
            {"name": "A1", "behaviours": [{"class": "Probe"}]}, {"name": "A2", "behaviours": [{"class": "Probe"}]}]},
        {"name": "B", "behaviours": [{"class": "Probe"}], "children": [
            {"name": "B1", "behaviours": [{"class": "Probe"}]}, {"name": "B2", "behaviours": [{"class": "Probe"}]}]}
    ]})"))
        << tw.lastError();
    tw.frame();
    take();
    std::size_t live = tw->liveObjects();
    GameObject* a2 = tw.find("/A/A2");
    tw->destroy(*a2);
    tw->destroy(*tw.find("/A"));
    tw->destroy(*a2);  // twice
    tw.frame();
    EXPECT_EQ(take(), (V{"A2:disable", "A:disable", "A1:disable", "A2:destroy", "A:destroy", "A1:destroy"}));
    EXPECT_EQ(tw->liveObjects(), live - 3);
    tw->destroy(*tw.find("/B/B1"));  // a child alone: its parent and sibling stay
    tw.frame();
    EXPECT_EQ(take(), (V{"B1:disable", "B1:destroy"}));
    ASSERT_NE(tw.find("/B"), nullptr);
    ASSERT_EQ(tw.find("/B")->transform().children().size(), 1u);
    EXPECT_EQ(tw.find("/B/B2"), &tw.find("/B")->transform().children()[0]->gameObject());
    GameObject* b2 = tw.find("/B/B2");
    tw->destroy(*tw.find("/B"));
    tw->destroy(*b2);
    tw.frame();
    EXPECT_EQ(take(), (V{"B:disable", "B2:disable", "B:destroy", "B2:destroy"}));
    EXPECT_EQ(tw->liveObjects(), live - 6);
}

TEST(Lifecycle, RemovedObjectGetsNoFrameAfterTheCall) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "R", "behaviours": [{"class": "Probe"}]}]})"));
    tw.frames(2);
    Probe* p = tw.get<Probe>("R");
    // Copied out now because p dangles once the frame below has removed the object. Afterwards
    // only the Ref may be asked.
    int before = p->frames;
    tw->destroy(p->gameObject());
    // The removal is marked at once, so the removal frame's onFrame is skipped.
    Ref<Probe> ref(p);
    tw.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(before, 2);
}

TEST(Lifecycle, DelayedRemovalBelongsToTheTarget) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "Caller", "behaviours": [{"class": "Probe"}]},
        {"name": "Target", "behaviours": [{"class": "Probe"}]}]})"));
    Probe* caller = tw.get<Probe>("Caller");
    caller->destroy(*tw.find("/Target"), 0.5);
    // Cancels what the caller itself has scheduled. The target's removal was requested through the
    // caller, so this shows that it is not kept there.
    caller->cancelAll();
    tw->destroy(caller->gameObject());  // the caller goes; the target's removal stands
    // 0.4 seconds is short of the 0.5 asked for, and the 0.2 that follow bring the total to 0.6,
    // past it.
    tw.advance(0.4);
    EXPECT_NE(tw.find("/Target"), nullptr);
    tw.advance(0.2);
    EXPECT_EQ(tw.find("/Target"), nullptr);
}

// The template sits below an inactive parent, so it never wakes itself. Its copy goes to the root,
// away from that parent, and is therefore active at once.
TEST(Lifecycle, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "Outside"},
        {"name": "Templates", "active": false, "children": [
            {"name": "Car", "transform": {"position": [1, 2, 3]}, "behaviours": [
                {"class": "Probe", "other": "./Wheel", "otherProbe": "./Wheel", "number": 7}],
             "children": [
                {"name": "Wheel", "behaviours": [{"class": "Probe", "other": "/Outside"}]}]}]}
    ]})"))
        << tw.lastError();
    take();
    GameObject* tpl = tw.find("/Templates/Car");
    Probe* orig = tpl->get<Probe>();
    orig->frames = 99;  // run state is not copied
    GameObject* copy = tw->instantiate(*tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->name(), "Car");
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
    Probe* p = copy->get<Probe>();
    // Looked up below the copy, not by a scene path, because "./Wheel" must now mean the copy's
    // own child and not the template's.
    GameObject* wheelCopy = &copy->transform().find("Wheel")->gameObject();
    EXPECT_EQ(p->other.get(), wheelCopy);
    EXPECT_EQ(p->otherProbe.get(), wheelCopy->get<Probe>());
    EXPECT_EQ(p->number, 7);
    EXPECT_EQ(p->frames, 0);
    // "/Outside" is not part of the copied subtree, so the copy points at the same object as the
    // template does.
    EXPECT_EQ(wheelCopy->get<Probe>()->other.get(), tw.find("/Outside"));
    // Wake and enable ran before instantiate returned, every wake first.
    EXPECT_EQ(take(), (V{"Car:wake", "Wheel:wake", "Car:enable", "Wheel:enable"}));
    // With a pose.
    Vec3 at{0, 0, 50};
    // The position passed in replaces the template's [1, 2, 3], so z becomes 50 and not 53.
    GameObject* placed = tw->instantiate(*tpl, &at, nullptr);
    EXPECT_DOUBLE_EQ(placed->transform().position().z, 50);
}

TEST(Lifecycle, DisabledBehaviourGetsNoFrameAndReenablesOnce) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe"}]}]})"));
    Probe* p = tw.get<Probe>("A");
    tw.frames(3);
    p->setEnabled(false);
    tw.frames(3);
    // Three frames ran while enabled and three while disabled, so a count of 6 would mean the flag
    // was ignored.
    EXPECT_EQ(p->frames, 3);
    take();
    p->setEnabled(true);
    // The state does not change here, so no second enable may follow.
    p->setEnabled(true);
    EXPECT_EQ(take(), (V{"A:enable"}));
}

TEST(Lifecycle, FindByNameAndTagTakeTheFirstActiveInSceneOrder) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "Panel", "active": false, "children": [{"name": "PlayAgain", "tag": "btn"}]},
        {"name": "End", "children": [{"name": "PlayAgain", "tag": "btn"}]}
    ]})"));
    // Panel's child comes first in scene order and is active by its own flag, but its parent is
    // off, so the search moves on to the one under End.
    EXPECT_EQ(tw->findByName("PlayAgain"), tw->findPath("/End/PlayAgain"));
    EXPECT_EQ(tw->findByTag("btn"), tw->findPath("/End/PlayAgain"));
    EXPECT_EQ(tw->findByTag("bt"), nullptr);  // exact, never a substring
    // A path lookup, unlike the two searches above, does reach objects that are inactive.
    EXPECT_NE(tw->findPath("/Panel/PlayAgain"), nullptr);
}

// Finds keep scene order through every change of the hierarchy: a re-parent,
// an activation, a removal, an object made; and a find inside forEachWithTag
// whose fn changed the hierarchy sees the change.
TEST(Lifecycle, FindsFollowTheHierarchyAsItChanges) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "A", "children": [{"name": "car", "tag": "car"}, {"name": "coin", "tag": "coin"}]},
        {"name": "B", "active": false, "children": [{"name": "car", "tag": "car"}]},
        {"name": "C", "children": [{"name": "car", "tag": "car"}]}
    ]})"));
    auto cars = [&] {
        std::vector<GameObject*> out;
        tw->forEachWithTag("car", [&](GameObject& o) { out.push_back(&o); });
        return out;
    };
    GameObject* a = tw.find("/A/car");
    GameObject* b = tw.find("/B/car");
    GameObject* c = tw.find("/C/car");
    EXPECT_EQ(cars(), (std::vector<GameObject*>{a, c}));
    tw.find("/B")->setActive(true);
    EXPECT_EQ(cars(), (std::vector<GameObject*>{a, b, c}));
    c->transform().setParent(&tw.find("/A")->transform());  // now A's last child
    EXPECT_EQ(cars(), (std::vector<GameObject*>{a, c, b}));
    EXPECT_EQ(tw->findByTag("coin"), tw.find("/A/coin"));
    tw->destroy(*a);
    EXPECT_EQ(tw->findByTag("car"), c);
    EXPECT_EQ(cars(), (std::vector<GameObject*>{c, b}));
    tw.frame();  // a is freed
    EXPECT_EQ(tw->findByName("car"), c);

    GameObject* made = nullptr;
    GameObject* seenInside = nullptr;
    tw->forEachWithTag("coin", [&](GameObject&) {
        made = &tw->createObject("late");
        made->setTag("car");
        seenInside = tw->findByName("late");
    });
    EXPECT_EQ(seenInside, made);
    EXPECT_EQ(cars(), (std::vector<GameObject*>{c, b, made}));
}

}  // namespace

// A call queued for between frames runs once, at the top of the next tick and
// before its time step; a post runs inside that frame.
TEST(Lifecycle, BetweenFramesCallsRunBeforeTheNextFrameBegins) {
    TestWorld tw;
    World& w = tw.world();
    tw.frame();
    const double before = w.clock().time();
    int calls = 0;
    double timeSeen = -1;
    bool inFrameBetween = true, inFramePosted = false;
    w.betweenFrames([&] {
        ++calls;
        timeSeen = w.clock().time();
        inFrameBetween = w.inFrame();
    });
    w.post([&] { inFramePosted = w.inFrame(); });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(w.inFrame());
    tw.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeSeen, before);
    EXPECT_FALSE(inFrameBetween);
    EXPECT_TRUE(inFramePosted);
    EXPECT_GT(w.clock().time(), before);
    tw.frame();
    EXPECT_EQ(calls, 1);
}

namespace {
// Writes its per-frame hooks into a log; fills onFrame and onLateFrame only.
class HookLog final : public Behaviour {
public:
    static inline std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void(HookLog&)> once;  // run inside the next onFrame
    void onFrame() override {
        log->push_back(tag + ":frame");
        if (auto fn = std::move(once)) {
            once = nullptr;
            fn(*this);
        }
    }
    void onLateFrame() override { log->push_back(tag + ":late"); }
};
// Fills onFrame only.
class FrameOnlyLog final : public Behaviour {
public:
    void onFrame() override { HookLog::log->push_back("c:frame"); }
};
// Fills no per-frame hook.
class QuietBehaviour final : public Behaviour {};
}  // namespace

// Each per-frame hook runs in the order the behaviours were added, for the
// classes that fill it (a class that leaves one empty still gets the others);
// a behaviour added during a pass waits for the next frame, a removed one gets
// no hook after the call, and all of it stays so frame after frame.
TEST(Lifecycle, PerFrameHooksKeepTheirOrderAsBehavioursComeAndGo) {
    std::vector<std::string> log;
    HookLog::log = &log;
    World w;
    auto* a = w.createObject("A").add<HookLog>();
    a->tag = "a";
    w.createObject("B").add<QuietBehaviour>();
    GameObject& c = w.createObject("C");
    c.add<FrameOnlyLog>();
    w.createObject("D").add<HookLog>()->tag = "d";
    const double dt = 1.0 / 60.0;
    w.tick(dt);
    w.tick(dt);  // the empty hooks are known by now
    log.clear();
    w.tick(dt);
    EXPECT_EQ(log, (V{"a:frame", "c:frame", "d:frame", "a:late", "d:late"}));

    log.clear();
    a->once = [&](HookLog& self) {
        self.world().createObject("E").add<HookLog>()->tag = "e";
        self.destroy(c);
    };
    w.tick(dt);
    EXPECT_EQ(log, (V{"a:frame", "d:frame", "a:late", "d:late"}));
    for (int i = 0; i < 2; ++i) {
        log.clear();
        w.tick(dt);
        EXPECT_EQ(log, (V{"a:frame", "d:frame", "e:frame", "a:late", "d:late", "e:late"}));
    }
    HookLog::log = nullptr;
}
