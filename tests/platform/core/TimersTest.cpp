// Typed timers, named calls, time scale, and routines.
#include <gtest/gtest.h>

#include "platform/core/Messages.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

// These tests count calls a probe behaviour receives as simulated time moves on. Each fixture
// loads a one-object scene from JSON and keeps a raw pointer to the probe inside it. A test
// schedules calls or starts a routine on that probe, steps the world with advance or frame, then
// reads counters such as a, b and steps. The counters are not reset between stages of a test, so
// later expectations include earlier calls.
struct TimerFixture : ::testing::Test {
    TestWorld tw;
    TimerProbe* t = nullptr;
    void SetUp() override {
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "T", "behaviours": [{"class": "TimerProbe"}]}]})"));
        t = tw.get<TimerProbe>("T");
    }
};

TEST_F(TimerFixture, RepeatFiresEveryIntervalAndTwoRepeatsOfOneMethodCancelTogether) {
    t->repeat<&TimerProbe::tickA>(0.1, 0.1);
    t->repeat<&TimerProbe::tickA>(0.12, 0.1);
    t->repeat<&TimerProbe::tickB>(0.1, 0.1);
    tw.advance(0.55);
    // By 0.55 the first repeat has come due at 0.1, 0.2, 0.3, 0.4 and 0.5, the second at 0.12 to
    // 0.52, five calls each.
    EXPECT_EQ(t->a, 5 + 5);
    EXPECT_TRUE(t->isPending<&TimerProbe::tickA>());
    t->cancel<&TimerProbe::tickA>();
    EXPECT_FALSE(t->isPending<&TimerProbe::tickA>());
    int a = t->a, b = t->b;
    tw.advance(0.5);
    EXPECT_EQ(t->a, a);
    EXPECT_GT(t->b, b);  // the other method is untouched
}

TEST_F(TimerFixture, CancelDuringFiringStopsCallsDueInTheSamePass) {
    t->after<&TimerProbe::tickA>(0.1);
    t->after<&TimerProbe::tickB>(0.1);
    // tickA was scheduled first, so it runs first and can still remove tickB, which is due in the
    // same pass.
    t->onA = [](TimerProbe& self) { self.cancel<&TimerProbe::tickB>(); };
    tw.advance(0.2);
    EXPECT_EQ(t->a, 1);
    EXPECT_EQ(t->b, 0);
    // A repeat that cancels itself from inside its own call runs once.
    t->onA = [](TimerProbe& self) { self.cancel<&TimerProbe::tickA>(); };
    t->repeat<&TimerProbe::tickA>(0.0, 0.05);
    tw.advance(0.5);
    // One call came from the earlier after() and one from the repeat.
    EXPECT_EQ(t->a, 2);
}

TEST_F(TimerFixture, TimerAddedWhileTimersRunWaitsForTheNextFrame) {
    t->onA = [&](TimerProbe& self) {
        if (self.a == 1) self.after<&TimerProbe::tickB>(0.0);
    };
    t->after<&TimerProbe::tickA>(0.0);
    tw.frame();
    EXPECT_EQ(t->a, 1);
    EXPECT_EQ(t->b, 0);
    tw.frame();
    EXPECT_EQ(t->b, 1);
}

TEST_F(TimerFixture, TimeScaleZeroHoldsTimersAndRoutinesButFramesRun) {
    t->after<&TimerProbe::tickA>(0.1);
    tw->clock().setTimeScale(0);
    tw.advance(1.0);
    EXPECT_EQ(t->a, 0);
    EXPECT_EQ(tw->clock().frameTime(), 0.0);
    tw->clock().setTimeScale(1);
    // No scaled time passed during the hold, so the whole 0.1 was still to be waited.
    tw.advance(0.11);
    EXPECT_EQ(t->a, 1);
}

TEST_F(TimerFixture, CallsByNameShareTheTypedKeyAndUnknownNamesAreRefused) {
    EXPECT_TRUE(t->afterNamed("tickA", 0.1));
    EXPECT_TRUE(t->isPending<&TimerProbe::tickA>());
    t->cancel<&TimerProbe::tickA>();
    EXPECT_FALSE(t->isPendingNamed("tickA"));
    EXPECT_FALSE(t->afterNamed("nope", 0.1));
    EXPECT_TRUE(tw.logged("nope"));
    EXPECT_EQ(sendMessage(t->gameObject(), "tickB"), 1);
    EXPECT_EQ(sendMessage(t->gameObject(), "missing"), 0);
    // sendMessage calls straight away: b is 1 although no time was advanced.
    EXPECT_EQ(t->b, 1);
}

TEST_F(TimerFixture, DeactivationStopsTimersButDisablingDoesNot) {
    t->repeat<&TimerProbe::tickA>(0.1, 0.1);
    t->setEnabled(false);
    tw.advance(0.25);
    EXPECT_EQ(t->a, 2);
    t->gameObject().setActive(false);
    tw.advance(0.5);
    EXPECT_EQ(t->a, 2);
    // Deactivation drops the repeat instead of pausing it.
    EXPECT_FALSE(t->isPending<&TimerProbe::tickA>());
}

struct RoutineFixture : ::testing::Test {
    TestWorld tw;
    RoutineProbe* r = nullptr;
    void SetUp() override {
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "R", "behaviours": [{"class": "RoutineProbe"}]}]})"));
        r = tw.get<RoutineProbe>("R");
    }
};

TEST_F(RoutineFixture, WaitSecondsRunsInScaledTimeAndNextFrameAlways) {
    r->waitAndCount(0.5, 2);
    EXPECT_EQ(r->routineCount(), 1u);
    tw.advance(0.45);
    EXPECT_EQ(r->steps, 0);
    tw.advance(0.1);
    EXPECT_EQ(r->steps, 1);
    tw->clock().setTimeScale(0);
    tw.advance(2);
    EXPECT_EQ(r->steps, 1);
    tw->clock().setTimeScale(1);
    // Time held at scale zero did not count towards the second 0.5 wait.
    tw.advance(0.55);
    EXPECT_TRUE(r->finished);
    EXPECT_EQ(r->routineCount(), 0u);

    RoutineProbe* q = r;
    q->steps = 0;
    q->finished = false;
    // With scaled time stopped, everyFrame can finish only because waiting for a frame ignores the
    // scale.
    tw->clock().setTimeScale(0);
    q->everyFrame(3);
    tw.frames(3);
    EXPECT_TRUE(q->finished);
}

TEST_F(RoutineFixture, RoutineOfARemovedObjectIsDestroyedMidWait) {
    r->waitAndCount(0.5, 3);
    tw.advance(0.6);
    EXPECT_EQ(r->steps, 1);
    Ref<RoutineProbe> ref(r);
    tw->destroy(r->gameObject());
    // The Ref is tested after a frame has run, and r must not be used from here on.
    tw.frame();
    EXPECT_FALSE(ref);
    tw.advance(2);  // nothing resumes a freed frame (ASan would catch it)
}

TEST_F(RoutineFixture, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    r->deactivateOwnObject();
    tw.frames(3);
    // The body ran up to its next wait and was dropped there, so finished stays false.
    EXPECT_EQ(r->steps, 1);
    EXPECT_FALSE(r->finished);
    EXPECT_EQ(r->routineCount(), 0u);
    // Reactivated: the routine does not come back.
    r->gameObject().setActive(true);
    tw.frames(3);
    EXPECT_EQ(r->steps, 1);
}

}  // namespace
