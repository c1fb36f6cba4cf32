// The daily cycle on the real title scene where a scene is needed: the claim
// refuses a second payment by itself, the reward panel without a cycle in its
// scene pays nothing, and the labels' list must hold the five days.
#include <gtest/gtest.h>

#include <string>

#include "menus/DailyMissionScript.h"
#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

class DailyTitle : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::install(nullptr);
        Device::setLocalDate({2027, 3, 10});
        SavedKeys::InnitialCoins.set(0);
        SavedKeys::TotalCoins.set(0);
    }
    void TearDown() override { Device::reset(); }
    void load() {
        ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
        tw.frames(2);
    }
    void click(const std::string& path) {
        double x = 0, y = 0;
        ASSERT_TRUE(screenPointOf(tw.world(), *tw.find(path), x, y)) << path;
        ScriptedInput& in = *Input::of(tw.world()).scripted();
        in.pointerDown(x, y);
        tw.frame();
        in.pointerUp(x, y);
        tw.frame();
    }

    test::TestWorld tw;
};

TEST_F(DailyTitle, TheClaimItselfRefusesWhenTodayIsCollected) {
    load();
    DailyMissionScript* daily = DailyMissionScript::Instance.get();
    ASSERT_NE(daily, nullptr);
    daily->FinishChalenge();
    daily->FinishChalenge();
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 100);
    EXPECT_EQ(SavedKeys::TodayRewardCollected.get(), 1);
    // A collected day stays refused after a reload the same day, whatever the labels say.
    load();
    ASSERT_TRUE(DailyMissionScript::Instance);
    DailyMissionScript::Instance->FinishChalenge();
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 100);
}

TEST_F(DailyTitle, APanelWithoutACycleInItsScenePaysNothing) {
    load();
    tw->destroy(*tw.find("/DailyMission"));
    tw.frame();
    ASSERT_FALSE(DailyMissionScript::Instance);
    click("/UI/TitleMenu/DailyReward");
    click("/UI/RewardMenu/Day1");
    EXPECT_EQ(SavedKeys::TotalCoins.get(), 0);
    EXPECT_TRUE(tw.find("/UI/RewardMenu")->activeInHierarchy());
    EXPECT_TRUE(tw.logged("no daily cycle in this scene"));
    click("/UI/RewardMenu/BackBtn");
    EXPECT_TRUE(tw.find("/UI/TitleMenu")->activeInHierarchy());
}

// Labels indexed by the day of the cycle: a list of any other length, or a
// missing label, fails the load.
TEST(DailyMissionContent, TheLabelsMustBeTheFiveDays) {
    struct Case {
        const char* labels;
        bool loads;
    };
    const Case cases[] = {
        {R"(["/L1", "/L2", "/L3", "/L4", "/L5"])", true},
        {R"(["/L1", "/L2", "/L3", "/L4"])", false},
        {R"(["/L1", "/L2", "/L3", "/L4", "/L5", "/L5"])", false},
        {R"([])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        Prefs::install(nullptr);
        Device::setLocalDate({2027, 3, 10});
        test::TestWorld tw;
        std::string objects;
        for (int i = 1; i <= 5; ++i)
            objects += R"({"name": "L)" + std::to_string(i) + R"(", "behaviours": [{"class": "Text3D", "text": ""}]},)";
        const std::string json =
            R"({"objects": [)" + objects +
            R"({"name": "Daily", "behaviours": [{"class": "DailyMissionScript", "rewardStatus": )" + c.labels + "}]}]}";
        EXPECT_EQ(tw.loadText(json), c.loads) << tw.lastError();
        if (!c.loads) EXPECT_NE(tw.lastError().find("rewardStatus"), std::string::npos) << tw.lastError();
        Device::reset();
    }
}

}  // namespace
