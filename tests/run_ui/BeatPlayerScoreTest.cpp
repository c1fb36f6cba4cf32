// The rival display: the fixed rival list, the countdown, passing rivals one
// per frame, the last rival, and the avatar's pulse.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/text/Text3D.h"
#include "run_ui/BeatPlayerScore.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// Feeds distances to a BeatPlayerScore in a minimal scene and reads the result back from its two
// texts and the avatar's scale. Each test gets a fresh world, whose single frame in SetUp must run
// before the instance is fetched and the first rival's name is checked. UpdateTargetScore moves on
// by at most one rival in a call and refreshes the texts at once, so the texts can be read without
// running a frame; only the pulse needs time to pass.
struct Rival : ::testing::Test {
    test::TestWorld tw;
    BeatPlayerScore* rival = nullptr;

    void SetUp() override {
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Rival", "behaviours": [{"class": "BeatPlayerScore",
            "topPLayerName": "./Name", "topPlayerScoreText": "./Gap", "player_Avatar": "./Avatar"}], "children": [
            {"name": "Name", "behaviours": [{"class": "Text3D"}]},
            {"name": "Gap", "behaviours": [{"class": "Text3D"}]},
            {"name": "Avatar", "active": false, "transform": {"scale": [3, 3, 3]}}]}]})"))
            << tw.lastError();
        tw.frame();
        rival = BeatPlayerScore::Instance.get();
        ASSERT_NE(rival, nullptr);
    }
    std::string name() { return tw.get<Text3D>("/Rival/Name")->text; }
    std::string gap() { return tw.get<Text3D>("/Rival/Gap")->text; }
    double avatarScale() { return tw.find("/Rival/Avatar")->transform().localScale().x; }
};

TEST_F(Rival, TheListHoldsFiftyHandlesOfTheDescribedForm) {
    ASSERT_EQ(rival->pNames.size(), 50u);
    // There is one more score than names. The extra score is lower than the one before it, so the
    // list is not ascending to its very end.
    ASSERT_EQ(rival->top_Scores.size(), 51u);
    EXPECT_EQ(rival->top_Scores.front(), 50);
    EXPECT_EQ(rival->top_Scores[49], 9999999999LL);
    EXPECT_EQ(rival->top_Scores[50], 1233654456LL);
    int capitalised = 0, lower = 0, withDigits = 0, endingInBlank = 0;
    for (const std::string& n : rival->pNames) {
        SCOPED_TRACE(n);
        EXPECT_GE(n.size(), 3u);
        EXPECT_LE(n.size(), 12u);
        std::size_t letters = 0;
        while (letters < n.size() && std::isalpha(static_cast<unsigned char>(n[letters]))) ++letters;
        // What follows the leading letters must be nothing, a single blank or one to three digits.
        std::string rest = n.substr(letters);
        EXPECT_GE(letters, 2u);
        bool digits = !rest.empty() && rest.size() <= 3 && rest.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(rest.empty() || rest == " " || digits) << "after the name: \"" << rest << "\"";
        capitalised += std::isupper(static_cast<unsigned char>(n[0])) != 0;
        lower += std::islower(static_cast<unsigned char>(n[0])) != 0;
        withDigits += digits;
        endingInBlank += rest == " ";
    }
    // 43 and 7 make up all fifty first letters; 35 with digits and 4 with a blank leave 11 names
    // of letters alone.
    EXPECT_EQ(capitalised, 43);
    EXPECT_EQ(lower, 7);
    EXPECT_EQ(withDigits, 35);
    EXPECT_EQ(endingInBlank, 4);
}

TEST_F(Rival, CountsDownFromTheFirstRivalAndPassesOnTheExactDistance) {
    EXPECT_EQ(name(), rival->pNames[0]);
    // The scene has the avatar inactive, so the component itself must have switched it on.
    EXPECT_TRUE(tw.find("/Rival/Avatar")->activeSelf());
    rival->UpdateTargetScore(0);
    EXPECT_EQ(gap(), "50");
    rival->UpdateTargetScore(49);
    EXPECT_EQ(gap(), "1");
    EXPECT_EQ(name(), rival->pNames[0]);
    rival->UpdateTargetScore(50);  // equal passes
    EXPECT_EQ(name(), rival->pNames[1]);
    // The gap already belongs to the new rival: 100 - 50.
    EXPECT_EQ(gap(), "50");
}

TEST_F(Rival, ADistancePastSeveralRivalsMovesThroughThemOneCallAtATime) {
    rival->UpdateTargetScore(160);
    EXPECT_EQ(name(), rival->pNames[1]);
    // Only the first rival is passed, so the gap to the second is negative for this call: 100 -
    // 160.
    EXPECT_EQ(gap(), "-60");
    rival->UpdateTargetScore(160);
    EXPECT_EQ(name(), rival->pNames[2]);
    rival->UpdateTargetScore(160);
    EXPECT_EQ(name(), rival->pNames[3]);
    // The fourth rival stands at 1800, beyond 160, so the next call changes nothing.
    EXPECT_EQ(gap(), "1640");
    rival->UpdateTargetScore(160);
    EXPECT_EQ(name(), rival->pNames[3]);
}

TEST_F(Rival, TheLastRivalIsNeverPassed) {
    // Near the top of int yet far below the last named score, so the gap needs 64 bits. Sixty
    // calls are more than the 49 passes needed.
    const int far = 2000000000;
    for (int i = 0; i < 60; ++i) rival->UpdateTargetScore(far);
    EXPECT_EQ(name(), rival->pNames[49]);
    EXPECT_EQ(gap(), std::to_string(9999999999LL - far));
}

TEST_F(Rival, PassingPulsesTheAvatarOutAndBack) {
    rival->UpdateTargetScore(50);
    // The checks fall at 0.5, 1.05, 1.55 and 2.15 s after the pass. A linear pulse would be at
    // about 3.25 halfway through either leg, so 3.4 shows the easing.
    tw.advance(0.5);
    EXPECT_GT(avatarScale(), 3.4);  // exponential ease-out: most of the way early
    tw.advance(0.55);
    EXPECT_NEAR(avatarScale(), 3.5, 0.01);  // out, and the way back has just begun
    tw.advance(0.5);
    EXPECT_GT(avatarScale(), 3.4);  // ease-in: slow to leave
    tw.advance(0.6);
    // The scale must return to its starting value, or repeated passes would make the avatar drift
    // in size.
    EXPECT_NEAR(avatarScale(), 3.0, 1e-9);
}

}  // namespace
