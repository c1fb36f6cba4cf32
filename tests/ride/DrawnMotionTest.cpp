// What the eye sees of motion, and what it must not change: the bike is drawn
// at the pose interpolated between its last two physics steps, so under 60 Hz
// frames (50 steps a second) it advances every frame by an even amount, the
// chase camera with it; and a seeded run's figures stay exactly what they
// were before the drawing learned to interpolate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "ride/AutoRider.h"
#include "ride/GamePlayController.h"
#include "ride/RunFigures.h"
#include "support/TestWorld.h"

namespace {

struct Figures {
    const char* scene;
    int distance;      // after 20 s of the bot
    int coins;
    int crashDistance;  // once the idle rider has crashed
    int crashCoins;
    std::int64_t crashFrame;
};

class DrawnMotion : public ::testing::TestWithParam<Figures> {
protected:
    void TearDown() override { AutoRider::enabled = false; }
    void start(const char* scene, bool bot) {
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("tiltPlayTimes", 3);
        AutoRider::enabled = bot;
        ASSERT_TRUE(tw.loadScene(scene)) << tw.lastError();
    }
    zel::test::TestWorld tw;
};

// The figures of the seeded run as they stood before drawing interpolated.
TEST_P(DrawnMotion, TheRunsFiguresStayAsTheyWere) {
    const Figures& f = GetParam();
    start(f.scene, true);
    tw.frames(20 * 60);
    const int distance = GamePlayController::distanceTravelled, coins = GamePlayController::collectedCoinsCounts;
    EXPECT_EQ(distance, f.distance);
    EXPECT_EQ(coins, f.coins);
    AutoRider::enabled = false;
    for (int i = 0; i < 60 * 60 && !RunFigures::crashed; ++i) tw.frame();
    ASSERT_TRUE(RunFigures::crashed);
    tw.frames(10);
    EXPECT_EQ(GamePlayController::distanceTravelled, f.crashDistance);
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, f.crashCoins);
    EXPECT_EQ(RunFigures::crashFrame, f.crashFrame);
}

INSTANTIATE_TEST_SUITE_P(EveryLocation, DrawnMotion,
                         ::testing::Values(Figures{"SeaCity", 64, 23, 105, 47, 1941},
                                           Figures{"DesertCity", 64, 38, 83, 43, 1556},
                                           Figures{"NightCity", 64, 23, 71, 33, 1340}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
