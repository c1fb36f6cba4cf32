// Audio sources over the recording null backend, in scenes loaded from text:
// play on enable, enable twice, disable and removal, play from the start,
// pitch written directly, the record, content faults and sound off.
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace zel {
namespace {

// Drives AudioSource behaviours through a World and judges them by what the Audio module recorded
// rather than by sound. The fixture installs a headless Audio with two clips, hum (a loop) and
// blip (a one-shot of about half a second). Tests then load this scene, act on its sources, step
// the world at 60 frames a second and compare the record as lines of text. The three sources
// differ in how they start: one plays at once, one waits for play(), one is disabled. The last
// test leaves the fixture and opens a device that does not exist.
constexpr const char* kScene = R"({"name":"Sounds","objects":[{"name":"Sound","children":[
  {"name":"engine","behaviours":[{"class":"AudioSource","clip":"hum","loop":true}]},
  {"name":"coin","behaviours":[{"class":"AudioSource","clip":"blip","playOnEnable":false}]},
  {"name":"booster","behaviours":[{"class":"AudioSource","clip":"hum","loop":true,"enabled":false}]}
]}]})";

class AudioSourceTest : public ::testing::Test {
protected:
    // Registration comes before any scene is loaded, since the scene text names the AudioSource
    // class. The log is shared by the whole process, so it is cleared for each test.
    void SetUp() override {
        registerAudioBehaviours();
        Log::setEcho(false, false);
        Log::clear();
        install(Audio::headless(world));
    }
    void install(std::unique_ptr<Audio> a) {
        // The plain pointer is taken before the move, because afterwards the world owns the module
        // and the unique_ptr is empty.
        audio = a.get();
        world.addModule(std::move(a));
        // Both clips are added by hand before a scene loads, so the names in the scene resolve
        // without any sound files.
        audio->addClip(audiotest::makeClip(R"({"layers":[{"wave":"sine","freq":880,"length":0.49}]})", "blip"));
        audio->addClip(
            audiotest::makeClip(R"({"loop":true,"length":0.25,"layers":[{"wave":"saw","freq":55}]})", "hum"));
    }
    void load(const char* text = kScene) {
        std::string err;
        ASSERT_TRUE(world.scenes().loadText(text, "Sounds", &err)) << err;
    }
    void advance(double seconds) {
        // Seconds become whole ticks: 0.4 gives 24, 0.15 gives 9 and 1.0 / 60.0 gives 1. Rounding
        // matters because a product that lands just under a whole number would otherwise lose a
        // tick.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) world.tick(1.0 / 60.0);
    }
    // Dereferences without a check, so the scene must be loaded and the name must be one of its
    // objects.
    AudioSource& source(const char* name) { return *world.findPath(std::string("/Sound/") + name)->get<AudioSource>(); }
    // The record as "kind clip@source value" lines, for whole-sequence comparisons.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const AudioEvent& e : audio->record()) {
            std::string line =
                std::string(audioEventName(e.kind)) + " " + std::string(e.clip) + "@" + std::string(e.source);
            // Play and stop lines carry no number; other kinds do, so a pitch of 1.2 ends in "
            // 1.2" and a loop switched off ends in " 0".
            if (e.kind != AudioEventKind::Play && e.kind != AudioEventKind::Stop) {
                // Sixteen characters hold the longest %g result together with the leading space
                // and the terminator.
                char v[16];
                std::snprintf(v, sizeof v, " %g", e.value);
                line += v;
            }
            out.push_back(line);
        }
        return out;
    }

    World world;
    // Not owned: it points at the module held by world.
    Audio* audio = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(AudioSourceTest, EnabledSourcesPlayAsConfigured) {
    load();
    // The coin has playOnEnable off and the booster is disabled, so loading yields a single play.
    EXPECT_EQ(events(), Lines{"play hum@/Sound/engine"});
    EXPECT_TRUE(source("engine").isPlaying());
    EXPECT_FALSE(source("coin").isPlaying());
    EXPECT_FALSE(source("booster").isPlaying());
    // Two seconds is eight passes of the 0.25 s hum.
    advance(2.0);  // a loop keeps going
    EXPECT_TRUE(audio->isClipPlaying("hum"));
    EXPECT_TRUE(audio->isSourcePlaying("/Sound/engine"));
    // A source can be asked for by its full path or by its bare name.
    EXPECT_TRUE(audio->isSourcePlaying("engine"));
    EXPECT_FALSE(audio->isSourcePlaying("booster"));
}

TEST_F(AudioSourceTest, EnablingTwiceChangesNothingAndDisablingStops) {
    load();
    // Drops the engine's play from loading, so the record below holds the booster's events alone.
    audio->clearRecord();
    AudioSource& boost = source("booster");
    boost.setEnabled(true);
    advance(0.1);
    boost.setEnabled(true);
    EXPECT_TRUE(boost.isPlaying());
    boost.setEnabled(false);
    EXPECT_FALSE(boost.isPlaying());
    boost.setEnabled(false);
    EXPECT_EQ(events(), (Lines{"play hum@/Sound/booster", "stop hum@/Sound/booster"}));
    // A disabled source ignores play().
    boost.play();
    EXPECT_FALSE(boost.isPlaying());
    // The ignored play() must leave no trace in the record either.
    EXPECT_EQ(audio->record().size(), 2u);
}

TEST_F(AudioSourceTest, DeactivatingOrRemovingStops) {
    load();
    world.findPath("/Sound/engine")->setActive(false);
    // The engine is the one enabled source using hum, so the clip's state stands for the engine's.
    EXPECT_FALSE(audio->isClipPlaying("hum"));
    world.findPath("/Sound/engine")->setActive(true);
    EXPECT_TRUE(audio->isClipPlaying("hum"));
    world.destroy(*world.findPath("/Sound/engine"));
    // The effects of destroy are checked after one more tick.
    advance(1.0 / 60.0);
    EXPECT_FALSE(audio->isClipPlaying("hum"));
    // Three sources were loaded; the destroyed one must also leave the list, not just fall silent.
    EXPECT_EQ(audio->sources().size(), 2u);
    EXPECT_EQ(events(), (Lines{"play hum@/Sound/engine", "stop hum@/Sound/engine", "play hum@/Sound/engine",
                               "stop hum@/Sound/engine"}));
}

TEST_F(AudioSourceTest, PlayRestartsAndAOneShotEndsWithItsClip) {
    load();
    AudioSource& coin = source("coin");
    coin.play();
    advance(0.4);
    EXPECT_TRUE(coin.isPlaying());
    coin.play();  // from the start again: 0.5 s more
    advance(0.4);
    // 0.8 s have passed since the first play, more than the clip lasts, so this holds only if the
    // second play started over. At 0.55 s after the restart the clip is over.
    EXPECT_TRUE(coin.isPlaying());
    advance(0.15);
    EXPECT_FALSE(coin.isPlaying());
    // Twice the pitch, half the time.
    coin.setPitch(2.0f);
    // At double pitch the half second shrinks to about 0.25 s: still playing at 0.2 s, finished at
    // 0.3 s.
    coin.play();
    advance(0.2);
    EXPECT_TRUE(coin.isPlaying());
    advance(0.1);
    EXPECT_FALSE(coin.isPlaying());
    // The clip has already run out, yet stop() is still recorded. Running out by itself adds no
    // line, and neither does a restart, which is why the list below has three plays of blip and
    // one stop.
    coin.stop();
    EXPECT_EQ(events(), (Lines{"play hum@/Sound/engine", "play blip@/Sound/coin", "play blip@/Sound/coin",
                               "pitch blip@/Sound/coin 2", "play blip@/Sound/coin", "stop blip@/Sound/coin"}));
}

TEST_F(AudioSourceTest, FieldsWrittenDirectlyApplyAtTheNextFrame) {
    load();
    audio->clearRecord();
    AudioSource& engine = source("engine");
    engine.pitch = 0.6f;  // as a brake button does
    // Overwrites 0.6 before any tick has run, so 0.6 never reaches the record and one pitch line
    // of 1.2 is expected.
    engine.pitch = 1.2f;
    EXPECT_TRUE(audio->record().empty());
    advance(1.0 / 60.0);
    engine.pitch = 1.2f;  // unchanged: nothing more is sent
    engine.volume = 0.5f;
    engine.loop = false;
    advance(1.0 / 60.0);
    EXPECT_EQ(events(),
              (Lines{"pitch hum@/Sound/engine 1.2", "volume hum@/Sound/engine 0.5", "loop hum@/Sound/engine 0"}));
    // A new clip name is picked up the same way; the voice stops as it changes.
    engine.clip = "blip";
    advance(1.0 / 60.0);
    // Changing the clip does not start the new one; it takes the play() below.
    EXPECT_FALSE(engine.isPlaying());
    engine.play();
    EXPECT_EQ(events().back(), "play blip@/Sound/engine");
}

TEST_F(AudioSourceTest, CallableByNameAndReadableAsState) {
    load();
    // The result of 1 means that one receiver on the object took the message.
    EXPECT_EQ(sendMessage(*world.findPath("/Sound/coin"), "play"), 1);
    advance(1.0 / 60.0);
    const FieldInfo* playing = source("coin").classInfo().findField("playing");
    ASSERT_TRUE(playing);
    // The field is reached through a raw address, so the cast is right only while "playing" is
    // declared as a bool.
    EXPECT_TRUE(*static_cast<bool*>(playing->address(&source("coin"))));
    sendMessage(*world.findPath("/Sound/coin"), "setPitch", 1.5f);
    EXPECT_EQ(source("coin").pitch, 1.5f);
}

TEST_F(AudioSourceTest, ACopyHasItsOwnVoice) {
    load();
    GameObject* copy = world.instantiate(*world.findPath("/Sound/engine"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->get<AudioSource>()->isPlaying());
    world.destroy(*world.findPath("/Sound/engine"));
    advance(1.0 / 60.0);
    EXPECT_TRUE(copy->get<AudioSource>()->isPlaying());
    // Both objects used hum, so with the original gone the clip can be playing only through the
    // copy's voice.
    EXPECT_TRUE(audio->isClipPlaying("hum"));
}

TEST_F(AudioSourceTest, BadSettingsAreContentFaults) {
    struct Case {
        const char* behaviour;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"class":"AudioSource","clip":"no_such_sound"})", "no_such_sound.json: no such sound description"},
        {R"({"class":"AudioSource","clip":"blip","volume":1.5})", "volume: expected 0 to 1"},
        {R"({"class":"AudioSource","clip":"blip","pitch":0})", "pitch: expected a number above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Wraps each behaviour in the smallest scene that can hold it, leaving the bad setting as
        // the reason for the load to fail.
        std::string text = std::string(R"({"name":"Bad","objects":[{"name":"S","behaviours":[)") + c.behaviour + "]}]}";
        std::string err;
        EXPECT_FALSE(world.scenes().loadText(text, "Bad", &err));
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

// A machine with no usable device: one line saying so, then nothing happens
// and nothing more is logged, whatever the game asks.
TEST(AudioDevice, ADeviceThatCannotOpenMeansSoundOff) {
    registerAudioBehaviours();
    Log::setEcho(false, false);
    Log::clear();
    World world;
    auto owned = Audio::openDevice(world, "zelvorin-no-such-device");
    // Stays valid after the move below, since ownership changes hands but the object stays where
    // it is.
    Audio& audio = *owned;
    world.addModule(std::move(owned));
    EXPECT_FALSE(audio.soundOn());
    // Filters by prefix, so lines logged by other parts of the world do not disturb the count.
    auto audioLines = [] {
        std::vector<std::string> out;
        for (const auto& l : Log::lines())
            if (l.text.rfind("audio:", 0) == 0) out.push_back(l.text);
        return out;
    };
    ASSERT_EQ(audioLines().size(), 1u);
    EXPECT_NE(audioLines()[0].find("sound off"), std::string::npos);
    audio.addClip(audiotest::makeClip(R"({"layers":[{"wave":"sine","freq":880,"length":0.49}]})", "blip"));
    audio.addClip(audiotest::makeClip(R"({"loop":true,"length":0.25,"layers":[{"wave":"saw","freq":55}]})", "hum"));

    std::string err;
    ASSERT_TRUE(world.scenes().loadText(kScene, "Sounds", &err)) << err;
    AudioSource& coin = *world.findPath("/Sound/coin")->get<AudioSource>();
    coin.play();
    coin.setPitch(1.2f);
    coin.setVolume(0.3f);
    world.findPath("/Sound/booster")->get<AudioSource>()->setEnabled(true);
    for (int i = 0; i < 10; ++i) world.tick(1.0 / 60.0);
    coin.stop();
    EXPECT_FALSE(coin.isPlaying());
    EXPECT_FALSE(audio.isClipPlaying("hum"));
    EXPECT_TRUE(audio.record().empty());
    // Still the single line from opening: none of the calls, ticks or scene loading above added
    // another.
    EXPECT_EQ(audioLines().size(), 1u);
    EXPECT_EQ(Log::errorCount(), 0u);
}

}  // namespace
}  // namespace zel
