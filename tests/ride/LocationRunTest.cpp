// Every location is a whole run: each scene loads clean, the autoplay bot rides
// it through the on-screen controls (distance, coins, traffic and close calls
// all happen), and once the bot lets go the idle rider crashes into the results
// panel. No error line on the way.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "ride/AutoRider.h"
#include "ride/GamePlayController.h"
#include "support/TestWorld.h"

namespace {

class LocationRun : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { AutoRider::enabled = false; }
    // Frames until the condition holds (at most `seconds`); false if it never did.
    template <class F>
    bool until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            tw.frame();
        }
        return done();
    }
    zel::test::TestWorld tw;
};

TEST_P(LocationRun, TheBotRidesItAndAnIdleRiderEndsInTheResults) {
    zel::Prefs::install(nullptr);
    zel::Prefs::setInt("tiltPlayTimes", 3);
    AutoRider::enabled = true;
    AutoRider::steerPresses = 0;
    ASSERT_TRUE(tw.loadScene(GetParam())) << tw.lastError();
    const std::size_t errorsBefore = zel::Log::errorCount();
    auto* run = tw.get<GamePlayController>("/GameController");
    ASSERT_NE(run, nullptr);
    tw.frames(20 * 60);
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_GT(GamePlayController::distanceTravelled, 40);
    EXPECT_GT(GamePlayController::collectedCoinsCounts, 0);
    EXPECT_GT(AutoRider::steerPresses, 3) << "the bot met no traffic to steer round";
    EXPECT_EQ(zel::Log::errorCount(), errorsBefore);

    AutoRider::enabled = false;
    ASSERT_TRUE(until([] { return GamePlayController::isGameEnded; }, 60)) << "the idle rider never crashed";
    ASSERT_TRUE(until([&] { return tw.find("/UI/GameEndMenu") != nullptr; }, 5)) << "no results panel";
    EXPECT_EQ(zel::Log::errorCount(), errorsBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryLocation, LocationRun, ::testing::Values("SeaCity", "DesertCity", "NightCity"));

}  // namespace
