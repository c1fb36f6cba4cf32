// The traffic benchmark scene played headless as the runner plays it: the
// counts the benchmark table compares with the Bullet floor come out as the
// workload says, and the scene's own physics step ends with it.
#include <gtest/gtest.h>

#include "app/bench/BenchTraffic.h"
#include "platform/core/Random.h"
#include "platform/time/Clock.h"
#include "support/TestWorld.h"

using zel::test::TestWorld;

TEST(BenchTraffic, PlaysTheWorkloadAndItsCountsComeOut) {
    zel::Random::seed(12345);
    TestWorld tw;
    ASSERT_TRUE(tw.loadScene("BenchTraffic")) << tw.lastError();
    EXPECT_DOUBLE_EQ(tw->clock().fixedStep(), 1.0 / 60.0);
    tw.frames(3000);
    EXPECT_EQ(BenchTraffic::spawned, 25);
    EXPECT_EQ(BenchTraffic::removed, 22);
    EXPECT_EQ(BenchTraffic::hits, 75);
    EXPECT_GT(BenchTraffic::coins, 0);
    // One step a frame at 30 units a second.
    EXPECT_NEAR(BenchTraffic::playerZ(), 1500, 1.0);
    EXPECT_EQ(tw->findAllByTag(BenchTraffic::kCoinsTag).size(), 3u);

    ASSERT_TRUE(tw.loadScene("Demo")) << tw.lastError();
    EXPECT_DOUBLE_EQ(tw->clock().fixedStep(), zel::Clock::kFixedStep);
}
