// What the eye sees of motion, and what it must not change: the bike is drawn
// at the pose interpolated between its last two physics steps, so under 60 Hz
// frames (50 steps a second) it advances every frame by an even amount, the
// chase camera with it; and a seeded run's figures stay exactly what they
// were before the drawing learned to interpolate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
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
    int distance;  // after 20 s of the bot
    int coins;
    int crashDistance;  // once the idle rider has crashed
    int crashCoins;
    std::int64_t crashFrame;
};

void PrintTo(const Figures& f, std::ostream* os) { *os << f.scene; }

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

struct Advances {
    double mean = 0, worstDeviation = 0;  // worst |advance - mean| / mean
    int still = 0;                        // frames that did not advance
};
Advances advances(const std::vector<double>& z) {
    Advances a;
    for (std::size_t i = 1; i < z.size(); ++i) a.mean += (z[i] - z[i - 1]) / static_cast<double>(z.size() - 1);
    for (std::size_t i = 1; i < z.size(); ++i) {
        double d = z[i] - z[i - 1];
        if (d <= 0) ++a.still;
        a.worstDeviation = std::max(a.worstDeviation, std::abs(d - a.mean) / a.mean);
    }
    return a;
}

// 60 Hz frames over 50 Hz steps: the stepped pose stands still on one frame in
// six; the drawn bike, and the chase camera with it, advance every frame evenly.
TEST_P(DrawnMotion, TheDrawnBikeAndCameraAdvanceEveryFrameEvenly) {
    start(GetParam().scene, true);
    tw.frames(5 * 60);  // up to speed
    ASSERT_FALSE(GamePlayController::isGameEnded);
    auto* run = tw.get<GamePlayController>("/GameController");
    zel::GameObject* bike = run->playerObj.get();
    zel::Camera* cam = zel::Camera::main(tw.world());
    ASSERT_TRUE(bike && cam);
    const zel::Tweens& tweens = zel::Tweens::of(tw.world());
    std::vector<double> stepped, drawn, view;
    for (int i = 0; i < 120; ++i) {
        tw.frame();
        zel::Vec3 p;
        zel::Quat q;
        tweens.drawPose(bike->transform(), p, q);
        drawn.push_back(p.z);
        stepped.push_back(bike->transform().position().z);
        tweens.drawPose(cam->transform(), p, q);
        view.push_back(p.z);
    }
    ASSERT_FALSE(GamePlayController::isGameEnded);
    Advances s = advances(stepped), d = advances(drawn), v = advances(view);
    EXPECT_GE(s.still, 19) << "the stepped pose stands still one frame in six";
    EXPECT_GT(d.mean, 0.2);
    EXPECT_EQ(d.still, 0);
    EXPECT_LE(d.worstDeviation, 0.10);
    EXPECT_EQ(v.still, 0);
    EXPECT_LE(v.worstDeviation, 0.10);
    EXPECT_NEAR(d.mean, s.mean, 1e-9 + 0.01 * s.mean);
    std::printf("%s: %.4f per frame, worst deviation %.2f %% (stepped: %d still frames, %.0f %%)\n", GetParam().scene,
                d.mean, 100 * d.worstDeviation, s.still, 100 * s.worstDeviation);
}

INSTANTIATE_TEST_SUITE_P(EveryLocation, DrawnMotion,
                         ::testing::Values(Figures{"SeaCity", 64, 23, 105, 47, 1941},
                                           Figures{"DesertCity", 64, 38, 83, 43, 1556},
                                           Figures{"NightCity", 64, 23, 71, 33, 1340}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
