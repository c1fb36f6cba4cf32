// The loading spinner: it spins in game time, waits a second, then loads the
// chosen location in the background; with no usable name it stays put.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "menus/levelSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

// Loads a scene holding one spinner that turns about z, under the name MainMenu, and runs it frame
// by frame. Each test sets the static levelSelection::levelName before loading, then reads the
// spinner's angle and the scene manager's active and pending scene to tell whether a load has
// begun.
const char* kSpinner = R"({"objects": [{"name": "Spinner", "behaviours": [
    {"class": "LoadingSpin", "rotationDirection": [0, 0, 90]}]}]})";

struct SpinFixture : ::testing::Test {
    TestWorld tw;
    // The name is static and outlives the world, so it would carry over into the next test.
    void TearDown() override { levelSelection::levelName.clear(); }
};

TEST_F(SpinFixture, SpinsByItsRateAndLoadsTheChosenSceneAfterASecond) {
    levelSelection::levelName = "Demo";
    ASSERT_TRUE(tw.loadText(kSpinner, "MainMenu")) << tw.lastError();
    tw.advance(0.5);
    // 90 degrees a second for 0.5 s gives 45; one 1/60 s frame is 1.5 degrees, so the tolerance
    // allows one frame either way.
    EXPECT_NEAR(tw.find("Spinner")->transform().localEulerAngles().z, 45.0, 2.0);
    EXPECT_EQ(tw->scenes().activeName(), "MainMenu");
    EXPECT_FALSE(tw->scenes().loadPending());
    tw.advance(0.6);
    // At 1.1 s the wait is over, but the worker may or may not have finished, so both states pass.
    EXPECT_TRUE(tw->scenes().loadPending() || tw->scenes().activeName() == "Demo");
    // Parsing runs on a worker: give it real time, frame by frame.
    for (int i = 0; i < 1000 && tw->scenes().activeName() != "Demo"; ++i) {
        tw.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(tw->scenes().activeName(), "Demo");
}

TEST_F(SpinFixture, AnEmptyOrUnknownNameLogsAndStaysInTheScene) {
    for (const char* name : {"", "Atlantis"}) {
        SCOPED_TRACE(name);
        Log::clear();
        levelSelection::levelName = name;
        ASSERT_TRUE(tw.loadText(kSpinner, "MainMenu")) << tw.lastError();
        tw.advance(1.5);
        EXPECT_EQ(tw->scenes().activeName(), "MainMenu");
        EXPECT_FALSE(tw->scenes().loadPending());
        EXPECT_TRUE(tw.logged("LoadingSpin: no scene named \"" + std::string(name) + "\""));
    }
}

TEST_F(SpinFixture, StandsStillWhileTimeIsFrozen) {
    levelSelection::levelName = "Demo";
    ASSERT_TRUE(tw.loadText(kSpinner, "MainMenu")) << tw.lastError();
    tw.frame();
    tw->clock().setTimeScale(0);
    double before = tw.find("Spinner")->transform().localEulerAngles().z;
    // Two seconds of frames is longer than the one-second wait, so staying in MainMenu shows that
    // the wait counts game time too.
    tw.advance(2.0);
    EXPECT_DOUBLE_EQ(tw.find("Spinner")->transform().localEulerAngles().z, before);
    EXPECT_EQ(tw->scenes().activeName(), "MainMenu");
    tw->clock().setTimeScale(1);
}

}  // namespace
