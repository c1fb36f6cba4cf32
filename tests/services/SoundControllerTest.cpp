// The sound controller against its settings: what plays after a start or a
// re-evaluation in a menu scene and in a location scene, for every pair of
// "Sound" / "Music" values, and the operations that ignore or obey them.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;
using SFX = SoundController::SFX_Sounds;
using BG = SoundController::Bg_Musics;

namespace {

// A controller with one child source per enumeration value, and the booster.
// Every source loops one short clip, so "playing" lasts until something stops it.
std::string soundScene() {
    std::string children, sfx, music;
    for (int i = 0; i < 10; ++i) {
        std::string n = "sfx" + std::to_string(i);
        children +=
            R"({"name": ")" + n +
            R"(", "behaviours": [{"class": "AudioSource", "clip": "click", "loop": true, "playOnEnable": false}]},)";
        sfx += std::string(i ? ", " : "") + "\"./" + n + "\"";
    }
    for (int i = 0; i < 4; ++i) {
        std::string n = "bg" + std::to_string(i);
        children +=
            R"({"name": ")" + n +
            R"(", "behaviours": [{"class": "AudioSource", "clip": "click", "loop": true, "playOnEnable": false}]},)";
        music += std::string(i ? ", " : "") + "\"./" + n + "\"";
    }
    children +=
        R"({"name": "boost", "behaviours": [{"class": "AudioSource", "clip": "click", "loop": true, "enabled": false}]})";
    return R"({"objects": [{"name": "Sound", "behaviours": [{"class": "SoundController", "asSFX_Sounds": [)" + sfx +
           R"(], "asBg_Musics": [)" + music + R"(], "boostAudioControl": "./boost"}], "children": [)" + children +
           "]}]}";
}

struct SoundFixture : ::testing::Test {
    TestWorld tw;
    void SetUp() override { Prefs::install(nullptr); }
    void TearDown() override { Prefs::install(nullptr); }

    SoundController& start(const std::string& sceneName) {
        EXPECT_TRUE(tw.loadText(soundScene(), sceneName)) << tw.lastError();
        tw.frame();
        return *SoundController::Static;
    }
    bool playing(SFX s) { return SoundController::Static->source(s)->isPlaying(); }
    bool playing(BG m) { return SoundController::Static->source(m)->isPlaying(); }
    bool boosterOn() { return SoundController::Static->boostAudioControl->enabled(); }
};

TEST_F(SoundFixture, AFirstStartTurnsBothSettingsOnAndPlaysTheMenuMusic) {
    start("TitleScence");
    EXPECT_EQ(Prefs::getInt("Sound", -1), 1);
    EXPECT_EQ(Prefs::getInt("Music", -1), 1);
    EXPECT_TRUE(playing(BG::menu_music));
    EXPECT_FALSE(playing(BG::GamePlay));
    EXPECT_FALSE(playing(SFX::bikeEngine));
}

TEST_F(SoundFixture, OneMissingKeyTurnsBothOnAtTheNextStart) {
    Prefs::setInt("Sound", 0);
    start("MainMenu");
    EXPECT_EQ(Prefs::getInt("Sound", -1), 1);
    EXPECT_EQ(Prefs::getInt("Music", -1), 1);
}

// The automatic first-use write never replaces a value it cannot read: the
// missing key is turned on, the unreadable one stays as saved and reads as off.
TEST_F(SoundFixture, AnUnreadableSettingIsKeptWhileTheMissingOneIsTurnedOn) {
    Prefs::setString("Sound", "loud");
    start("MainMenu");
    EXPECT_EQ(Prefs::getString("Sound"), "loud");
    EXPECT_EQ(Prefs::getInt("Music", -1), 1);
    EXPECT_FALSE(playing(SFX::clickSound));
    EXPECT_TRUE(tw.logged("\"Sound\" holds the text \"loud\""));
}

// What a re-evaluation leaves playing, for each pair of settings and each kind of scene.
TEST_F(SoundFixture, ReEvaluationFollowsTheSettingsInMenuAndLocationScenes) {
    struct Case {
        int sound, music;
        const char* scene;
        bool menuMusic, runMusic, traffic, engine;
    };
    const Case cases[] = {
        {1, 1, "MainMenu", true, false, false, false},
        {1, 1, "SeaCity", false, true, true, true},
        {1, 0, "MainMenu", false, false, false, false},
        {1, 0, "SeaCity", false, false, false, true},    // no music, but the engine loop
        {0, 1, "MainMenu", false, false, false, false},  // effects off: no music either
        {0, 1, "SeaCity", false, false, false, false},
        {0, 0, "SeaCity", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " Sound=" + std::to_string(c.sound) + " Music=" + std::to_string(c.music));
        Prefs::setInt("Sound", c.sound);
        Prefs::setInt("Music", c.music);
        start(c.scene);
        EXPECT_EQ(playing(BG::menu_music), c.menuMusic);
        EXPECT_EQ(playing(BG::GamePlay), c.runMusic);
        EXPECT_EQ(playing(BG::TrafficeLoop), c.traffic);
        EXPECT_EQ(playing(SFX::bikeEngine), c.engine);
    }
}

TEST_F(SoundFixture, EachPlayChecksOnlyItsOwnSetting) {
    Prefs::setInt("Sound", 0);
    Prefs::setInt("Music", 1);
    SoundController& s = start("SeaCity");
    s.playSound(SFX::clickSound);
    s.playSound(BG::gameOverMusic);  // the game-over music still plays with effects off
    tw.frame();
    EXPECT_FALSE(playing(SFX::clickSound));
    EXPECT_TRUE(playing(BG::gameOverMusic));

    Prefs::setInt("Sound", 1);
    Prefs::setInt("Music", 0);
    s.playSound(SFX::coinHitSound);
    s.playSound(BG::menu_music);
    tw.frame();
    EXPECT_TRUE(playing(SFX::coinHitSound));
    EXPECT_FALSE(playing(BG::menu_music));
}

TEST_F(SoundFixture, StopIgnoresTheSettingsAndStopAllSilencesEverything) {
    SoundController& s = start("SeaCity");
    s.BoosterSound(true);
    tw.frame();
    ASSERT_TRUE(playing(SFX::bikeEngine));
    ASSERT_TRUE(boosterOn());
    s.stopSound(SFX::clickSound);  // not playing: no effect
    Prefs::setInt("Sound", 0);
    Prefs::setInt("Music", 0);
    s.stopSound(BG::GamePlay);
    tw.frame();
    EXPECT_FALSE(playing(BG::GamePlay));
    EXPECT_TRUE(playing(BG::TrafficeLoop));

    s.StopAllSounds();
    tw.frame();
    EXPECT_FALSE(playing(BG::TrafficeLoop));
    EXPECT_FALSE(playing(SFX::bikeEngine));
    EXPECT_FALSE(boosterOn());
}

TEST_F(SoundFixture, TheBoosterNeedsEffectsOnAndIsSwitchedByEnabling) {
    Prefs::setInt("Sound", 0);
    Prefs::setInt("Music", 1);
    SoundController& s = start("SeaCity");
    s.BoosterSound(true);
    EXPECT_FALSE(boosterOn());
    Prefs::setInt("Sound", 1);
    s.BoosterSound(true);
    tw.frame();
    EXPECT_TRUE(boosterOn());
    EXPECT_TRUE(s.boostAudioControl->isPlaying());
    s.BoosterSound(false);
    tw.frame();
    EXPECT_FALSE(s.boostAudioControl->isPlaying());
}

TEST_F(SoundFixture, ResumingAfterStopAllStartsTheRunSoundsAgain) {
    SoundController& s = start("SeaCity");
    s.StopAllSounds();
    tw.frame();
    ASSERT_FALSE(playing(BG::GamePlay));
    s.OnValueChanged_Sound();
    tw.frame();
    EXPECT_TRUE(playing(BG::GamePlay));
    EXPECT_TRUE(playing(BG::TrafficeLoop));
    EXPECT_TRUE(playing(SFX::bikeEngine));
}

TEST_F(SoundFixture, TooFewSourcesIsAContentFault) {
    EXPECT_FALSE(tw.loadText(R"({"objects": [{"name": "Sound", "behaviours": [{"class": "SoundController"}]}]})"));
    EXPECT_NE(tw.lastError().find("asSFX_Sounds"), std::string::npos) << tw.lastError();
}

}  // namespace
