// The entrance presets: where an object starts, waits and ends, when it hides
// itself, and that hiding it mid-way puts it back at rest.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "run_ui/tweens.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;
using P = tweens::Tweenbuttons;

namespace {

// Three different non-zero values, so a swapped axis or a return to the origin cannot pass for
// rest.
const Vec3 kRest{1, 2, 3};

struct TweensFixture : ::testing::Test {
    TestWorld tw;
    GameObject* panel = nullptr;

    // The panel starts inactive, so its tween begins only when a test shows it. The canvas sits at
    // y 100 to keep local and world positions apart: at rest the panel's local y is 2, which is
    // what pos() reads. The panel is looked up again after each load because a test may load
    // several scenes.
    void load(P preset, bool disableOnComplete) {
        std::string json = R"({"objects": [{"name": "Canvas", "transform": {"position": [0, 100, 0]}, "children": [
            {"name": "Panel", "active": false, "transform": {"position": [1, 2, 3]},
             "behaviours": [{"class": "tweens", "buttonTween": )" +
                           std::to_string(static_cast<int>(preset)) + R"(, "canDisableOnComplete": )" +
                           (disableOnComplete ? "true" : "false") + "}]}]}]}";
        ASSERT_TRUE(tw.loadText(json)) << tw.lastError();
        tw.frame();
        panel = tw.find("/Canvas/Panel");
        ASSERT_NE(panel, nullptr);
    }
    Vec3 pos() const { return panel->transform().localPosition(); }
};

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(a.z, b.z, 1e-6);
}

// The presets that jump by an offset and slide back to where the object rested.
TEST_F(TweensFixture, OffsetPresetsWaitAtTheirOffsetThenSlideBackToRest) {
    struct Case {
        P preset;
        Vec3 offset;
        double time, delay;
    };
    const Case cases[] = {
        {P::slideToLeftSide, {-20, 0, 0}, 0.5, 0}, {P::slideToRightSide, {20, 0, 0}, 0.5, 0},
        {P::bringToTop, {0, 40, 0}, 0.7, 0},       {P::bringToDown, {0, -40, 0}, 0.7, 0},
        {P::bringToTop_01, {0, 40, 0}, 0.7, 0},    {P::bringToTop_02, {0, 40, 0}, 0.7, 0.1},
        {P::bringToTop_03, {0, 40, 0}, 0.7, 0.2},  {P::bringToTop_04, {0, 40, 0}, 0.7, 0.3},
        {P::bringToTop_05, {0, 40, 0}, 0.7, 0.4},  {P::slideToRightSide_01, {40, 0, 0}, 0.5, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("preset " + std::to_string(static_cast<int>(c.preset)));
        load(c.preset, false);
        panel->setActive(true);
        // Checked with no frame in between: showing the object must itself put it at its offset.
        expectNear(pos(), kRest + c.offset);
        if (c.delay > 0) {
            tw.advance(c.delay - 0.05);
            expectNear(pos(), kRest + c.offset);  // still waiting out its delay
        }
        // With a delay, part of this step is still waiting. For bringToTop_02 it ends at 0.05 +
        // 0.35 = 0.4 s, which is 0.3 s into a 0.7 s slide.
        tw.advance(c.time * 0.5);
        EXPECT_GT(distance(pos(), kRest), 0.01);  // on its way
        tw.advance(c.time + 0.2);
        expectNear(pos(), kRest);
        EXPECT_TRUE(panel->activeSelf());  // no disable-on-complete: stays shown at rest
    }
}

TEST_F(TweensFixture, DisableOnCompleteHidesTheObjectJustAfterItsTweenEnds) {
    load(P::bringToTop, true);
    panel->setActive(true);
    // The slide lasts 0.7 s, so 0.6 s is just before its end and the next step, to 0.8 s, just
    // after.
    tw.advance(0.6);
    EXPECT_TRUE(panel->activeSelf());
    tw.advance(0.2);
    EXPECT_FALSE(panel->activeSelf());
    expectNear(pos(), kRest);
    // Shown again, it plays again from its rest position.
    panel->setActive(true);
    // The offset is added to the rest position once more, giving y 2 + 40 = 42.
    expectNear(pos(), kRest + Vec3{0, 40, 0});
}

TEST_F(TweensFixture, TheScrollerEndsAtTheOriginAndJumpsBackWhenHidden) {
    load(P::inGameEndScroller, false);
    panel->setActive(true);
    // This preset has no starting offset: it leaves from rest and its target is the local origin.
    expectNear(pos(), kRest);
    tw.advance(0.7);
    expectNear(pos(), Vec3::zero());
    panel->setActive(false);
    expectNear(pos(), kRest);
}

TEST_F(TweensFixture, HiddenMidWayItComesBackToRestAndStartsAfreshNextTime) {
    load(P::slideToLeftSide, false);
    panel->setActive(true);
    // Only 0.2 s into a 0.5 s slide, so the panel is still left of its rest position when hidden.
    tw.advance(0.2);
    panel->setActive(false);
    expectNear(pos(), kRest);
    panel->setActive(true);
    // Starting again at x 1 - 20 = -19 shows that the interrupted position was not taken as the
    // new rest.
    expectNear(pos(), kRest + Vec3{-20, 0, 0});
    tw.advance(0.7);
    expectNear(pos(), kRest);
}

TEST_F(TweensFixture, TheIconGrowsOnceAndNeverHidesItself) {
    // Disable-on-complete is switched on here to show that this preset ignores it.
    load(P::IconScaleLoop, true);
    panel->setActive(true);
    tw.advance(1.5);
    EXPECT_TRUE(panel->activeSelf());
    expectNear(panel->transform().localScale(), {3.5, 3.5, 3.5});
    expectNear(pos(), kRest);
}

TEST_F(TweensFixture, AlphaUpsideRisesToLocalHeightZeroAndHidesOnceForBothTweens) {
    load(P::alphaUpside, false);  // no sound controller here: it slides in silently
    panel->setActive(true);
    tw.advance(1.2);
    // Only y goes to 0; x and z keep their rest values.
    expectNear(pos(), {kRest.x, 0, kRest.z});

    load(P::alphaUpside, true);
    panel->setActive(true);
    // Half a second in, the object must still be up; by 1.2 s in total it must have hidden itself.
    tw.advance(0.5);
    EXPECT_TRUE(panel->activeSelf());
    tw.advance(0.7);
    EXPECT_FALSE(panel->activeSelf());
    expectNear(pos(), kRest);  // hidden: back at rest
}

}  // namespace
