// The synthesiser: description faults, lengths, envelopes, sweeps, filters,
// loop seams, and every sound description the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "AudioTestUtil.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipSynth.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace zel {
namespace {

using audiotest::largestStep;
using audiotest::makeClip;
using audiotest::measureFrequency;
using audiotest::peak;
// Renders sound descriptions written as JSON and measures the samples that come out. Bad
// descriptions come first, each matched against part of its error text; then lengths, envelope,
// sweep, filters and loop seams are checked against values worked out by hand. Peaks, steps and
// zero crossings are used instead of stored reference audio, so most checks allow a small
// tolerance. The last two tests turn to the game's own sound folder: once rendered in full, and
// once through a headless Audio that must report the same lengths without rendering.
constexpr double kSr = AudioClip::kSampleRate;

// A loop joins without a click when the jump from its last sample to its first,
// and the bend across that seam, are no larger than anywhere inside the loop.
void expectSmoothSeam(const AudioClip& c) {
    const auto& s = c.samples;
    // The seam sums below read two samples at each end, and the loop needs enough samples inside
    // for a fair comparison.
    ASSERT_GT(s.size(), 4u);
    const std::size_t n = s.size();
    float step = largestStep(s), bend = 0;
    // The bend is the second difference, which is zero on a straight line: 0.1, 0.2, 0.3 gives 0.3
    // - 0.4 + 0.1 = 0. It catches a kink where the level matches across the seam but the slope
    // does not.
    for (std::size_t i = 2; i < n; ++i) bend = std::max(bend, std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
    float seamStep = std::abs(s[0] - s[n - 1]);
    // Two runs of three samples straddle the seam: the last two with the first, and the last with
    // the first two. The worse of them counts.
    float seamBend = std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
    // Five percent of slack covers a seam that is as steep as the steepest place inside; the tiny
    // constant keeps rounding from failing a nearly flat loop.
    EXPECT_LE(seamStep, step * 1.05f + 1e-6f) << c.name;
    EXPECT_LE(seamBend, bend * 1.05f + 1e-6f) << c.name;
}

TEST(ClipDescription, FaultsNameTheValueThatIsWrong) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Layers and filters are counted from 0 in the messages, but note tokens from 1: in "A4 H2 -"
    // the bad H2 is token 2.
    const Case cases[] = {
        {R"({"layers":[{"wave":"sine","length":0.1,"atack":1}]})", "layers[0]: unknown key \"atack\""},
        {R"({"layers":[{"wave":"organ","length":0.1}]})", "layers[0].wave: expected sine, square"},
        {R"({"layers":[{"wave":"sine"}]})", "layers[0]: a one-shot layer needs a \"length\""},
        {R"({"layers":[{"notes":"A4 H2 -"}]})", "layers[0].notes: token 2 \"H2\""},
        {R"({"layers":[{"notes":"_ A4"}]})", "layers[0].notes: \"_\" holds a note"},
        {R"({"layers":[{"length":0.1,"envelope":{"sustain":2}}]})",
         "layers[0].envelope.sustain: expected a number from 0 to 1"},
        {R"({"layers":[{"length":0.1,"filter":[{"type":"lowpass","cutoff":300},{"type":"band","cutoff":100}]}]})",
         "layers[0].filter[1].type"},
        {R"({"loop":true,"layers":[{"wave":"saw"}]})", "loop: a loop needs a \"length\" or \"beats\""},
        {R"({"loop":true,"beats":4,"layers":[{"wave":"saw","envelope":{"attack":0.1}}]})", "steady drone"},
        {R"({"layers":[]})", "layers: expected a list"},
        {R"({"length":1,"beats":2,"layers":[{"length":0.1}]})", "either \"length\" or \"beats\""},
        {R"({"layers":[{"length":0.1,"filter":[{"type":"lowpass","cutoff":300},{"type":"lowpass","cutoff":300},
             {"type":"lowpass","cutoff":300},{"type":"lowpass","cutoff":300},{"type":"lowpass","cutoff":300},
             {"type":"lowpass","cutoff":300},{"type":"lowpass","cutoff":300},{"type":"lowpass","cutoff":300},
             {"type":"lowpass","cutoff":300}]}]})",
         "layers[0].filter: at most 8 filters"},
        {R"({"layers":[{"notes":"A4 - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - A4", "step": 64, "tempo": 20}]})",
         "the notes run past 120"},
        {R"({"layers":[{"length":0.1,"envelope":{"attack":{"deep":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}}]})",
         "layers[0].envelope.attack: expected a number, got {\"deep\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string err;
        EXPECT_FALSE(synthesiseClip(nlohmann::json::parse(c.json), "bad", err));
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

// Counts a description may hold, and sound names that would leave the folder.
TEST(ClipDescription, TooManyLayersOrNotesAndNamesOutsideTheFolderAreRefused) {
    nlohmann::json layers = nlohmann::json::array();
    // Each layer is valid by itself, so the count is the one thing wrong.
    for (int i = 0; i < 100000; ++i) layers.push_back({{"length", 0.1}});
    std::string err;
    EXPECT_FALSE(synthesiseClip({{"layers", layers}}, "many", err));
    EXPECT_NE(err.find("layers: at most 64 layers"), std::string::npos) << err;
    std::string notes;
    // Rests count towards the limit: there are 5000 of them and a single sounding note.
    for (int i = 0; i < 5000; ++i) notes += "- ";
    // The extra braces matter: the innermost pair becomes an object, and the braces around it make
    // a list holding that one layer.
    EXPECT_FALSE(synthesiseClip({{"layers", {{{"notes", notes + "A4"}}}}}, "long", err));
    EXPECT_NE(err.find("more than 4096 notes"), std::string::npos) << err;

    test::TempDir dir;
    std::filesystem::create_directories(dir / "sounds");
    std::filesystem::create_directories(dir / "outside");
    // A valid description that really exists where "../outside/evil" leads from the sounds folder.
    // A refusal must therefore come from the name, not from a missing or broken file.
    test::writeFile(dir / "outside/evil.json", R"({"layers":[{"length":0.1}]})");
    test::TestWorld tw;
    Audio& audio = Audio::of(tw.world());
    audio.setSoundsDir((dir / "sounds").string());
    for (const char* name : {"../outside/evil", "../../outside/evil", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(audio.checkClip(name, &err));
        EXPECT_NE(err.find("expected a sound name"), std::string::npos) << err;
    }
}

TEST(ClipDescription, ALoopLayerOfRestsOnlyIsSilent) {
    std::string err;
    auto clip = synthesiseClip(
        nlohmann::json::parse(R"({"loop": true, "beats": 4, "layers": [{"wave": "square", "notes": "- - - -"}]})"),
        "rests", err);
    ASSERT_TRUE(clip) << err;
    // Exactly zero, not merely quiet, since no note ever sounds.
    EXPECT_EQ(peak(clip->samples), 0.0f);
}

TEST(ClipDescription, NoteNames) {
    // Equal temperament from A4 = 440: each semitone is a factor of 2^(1/12). Eb5 is 6 semitones
    // up, 440 * 2^(6/12) = 622.254. In "B-1" the minus sign belongs to the octave, 58 semitones
    // below A4.
    const std::pair<const char*, double> good[] = {{"A4", 440.0},     {"A3", 220.0},     {"C4", 261.6256},
                                                   {"C#4", 277.1826}, {"Eb5", 622.2540}, {"B-1", 15.4339}};
    for (auto [name, hz] : good) {
        double got = 0;
        EXPECT_TRUE(noteFrequency(name, got)) << name;
        EXPECT_NEAR(got, hz, 1e-3) << name;
    }
    // Covers a letter outside A to G, a missing octave, an octave of two digits, an accidental
    // without a letter, an octave that is not a number, and an empty name.
    for (const char* bad : {"H4", "A", "A44", "#4", "Ax", ""}) {
        double got = 0;
        EXPECT_FALSE(noteFrequency(bad, got)) << bad;
    }
}

TEST(ClipSynth, LengthsAreWholeSamples) {
    // One-shot: until the latest layer has released, plus the closing zero.
    auto shot = makeClip(R"({"layers":[{"length":0.1,"envelope":{"release":0.2}},
                                        {"start":0.25,"length":0.05,"envelope":{"release":0.01}}]})");
    // The first layer is done at 0.1 + 0.2 = 0.3 s, the second at 0.25 + 0.05 + 0.01 = 0.31 s, so
    // the second one sets the length although its own note is shorter.
    EXPECT_EQ(shot->frames(), static_cast<std::size_t>(std::ceil(0.31 * kSr)) + 1);
    // Loops: their stated length, from beats at the tempo.
    auto bars = makeClip(R"({"loop":true,"beats":16,"tempo":120,"layers":[{"notes":"A2 - E2 -"}]})");
    // 16 beats at 120 a minute last 8 s, and 8 * 44100 = 352800.
    EXPECT_EQ(bars->frames(), 352800u);
    auto calm = makeClip(R"({"loop":true,"beats":6,"tempo":90,"layers":[{"wave":"noise"}]})");
    // 6 beats at 90 a minute last 4 s, and 4 * 44100 = 176400.
    EXPECT_EQ(calm->frames(), 176400u);
    EXPECT_TRUE(calm->loop);
}

TEST(ClipSynth, EnvelopeShapesTheLevelAndEndsInSilence) {
    auto c = makeClip(R"({"layers":[{"wave":"sine","freq":1000,"length":0.4,
        "envelope":{"attack":0.1,"decay":0.1,"sustain":0.5,"release":0.2}}]})");
    // Turns seconds into a sample index. At 1000 Hz the 0.01 s windows below span about ten
    // cycles, so the peak in a window follows the envelope and not the phase of the wave.
    auto at = [](double s) { return static_cast<std::size_t>(s * kSr); };
    EXPECT_LT(peak(c->samples, 0, at(0.01)), 0.11f);                 // rising
    EXPECT_NEAR(peak(c->samples, at(0.09), at(0.11)), 1.0f, 0.02f);  // top of the attack
    EXPECT_NEAR(peak(c->samples, at(0.25), at(0.4)), 0.5f, 0.01f);   // sustain
    // The release begins at 0.4 s from a level of 0.5 and takes 0.2 s, so at 0.5 s it has fallen
    // to 0.25. The attack and decay lie within the 0.4 s length; the release comes after it.
    EXPECT_NEAR(peak(c->samples, at(0.5), at(0.51)), 0.25f, 0.02f);  // half way down the release
    EXPECT_EQ(c->samples.back(), 0.0f);
    // The fade has to approach zero smoothly: with 0.002 s left the level should be about 0.5 *
    // 0.002 / 0.2 = 0.005.
    EXPECT_LT(peak(c->samples, c->frames() - at(0.002)), 0.01f);
}

TEST(ClipSynth, SweepMovesThePitch) {
    auto c = makeClip(R"({"layers":[{"wave":"sine","freq":200,"length":1,"sweep":{"ratio":2,"shape":"linear"}}]})");
    auto at = [](double s) { return static_cast<std::size_t>(s * kSr); };
    // The pitch climbs from 200 to 400 Hz in one second, and a window's mean is the pitch at its
    // middle: 200 + 200 * 0.025 = 205 here, then 300 at 0.5 s and 395 at 0.975 s.
    EXPECT_NEAR(measureFrequency(c->samples, kSr, 0, at(0.05)), 205, 3);
    EXPECT_NEAR(measureFrequency(c->samples, kSr, at(0.475), at(0.525)), 300, 3);
    EXPECT_NEAR(measureFrequency(c->samples, kSr, at(0.95), at(1.0)), 395, 3);
}

TEST(ClipSynth, FiltersCutTheirSide) {
    struct Case {
        const char* filter;
        double freq;
        float minPeak, maxPeak;
    };
    // Far past the cutoff, two poles cut by the square of the frequency ratio: 5000 / 200 = 25
    // gives about 1/625 = 0.0016, under the 0.003 limit. On the passing side the bounds only ask
    // that little is lost.
    const Case cases[] = {
        {R"({"type":"lowpass","cutoff":200,"poles":2})", 5000, 0.0f, 0.003f},
        {R"({"type":"lowpass","cutoff":200,"poles":2})", 50, 0.85f, 1.0f},
        {R"({"type":"highpass","cutoff":2000,"poles":2})", 100, 0.0f, 0.01f},
        {R"({"type":"highpass","cutoff":200})", 5000, 0.95f, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.filter) + " at " + std::to_string(k.freq));
        // A loop is a steady drone with no attack or release, so its peak is the filter's gain at
        // that frequency.
        auto c = makeClip(R"({"loop":true,"length":0.5,"layers":[{"wave":"sine","freq":)" + std::to_string(k.freq) +
                          R"(,"filter":)" + k.filter + "}]}");
        float p = peak(c->samples);
        EXPECT_GE(p, k.minPeak);
        EXPECT_LE(p, k.maxPeak);
    }
}

TEST(ClipSynth, LoopsJoinWithoutAClick) {
    // In the first loop 441.3 Hz makes 132.39 cycles in 0.3 s, which untuned would break off in
    // the middle of a wave; 132 whole cycles would be 440 Hz. The tremolo of the second has the
    // same problem, with 7.3 * 0.25 = 1.825 swings.
    const char* loops[] = {
        // A drone whose frequency does not fit the loop is tuned to whole cycles.
        R"({"loop":true,"length":0.3,"layers":[{"wave":"sine","freq":441.3}]})",
        R"({"loop":true,"length":0.25,"layers":[{"wave":"triangle","freq":97.7,"tremolo":{"rate":7.3,"depth":0.5}}]})",
        // Filtered noise: the filter runs round the loop.
        R"({"loop":true,"length":0.5,"layers":[{"wave":"noise","filter":{"type":"lowpass","cutoff":300,"poles":2}}]})",
        // The last note rings past the end and wraps round to the start.
        R"({"loop":true,"beats":4,"tempo":120,"layers":[{"wave":"sine","notes":"- - - - - - - A3",
            "envelope":{"attack":0.01,"release":0.5}}]})",
    };
    for (const char* d : loops) {
        SCOPED_TRACE(d);
        auto c = makeClip(d);
        expectSmoothSeam(*c);
    }
    // A control: the same note cut off at the end instead of wrapping shows as a jump.
    auto cut = makeClip(R"({"layers":[{"wave":"sine","freq":220,"length":0.2}]})");
    // 0.1 s holds exactly 22 cycles of 220 Hz, which would happen to join well. The 37 extra
    // samples move the cut to about 65 degrees into the next cycle, near the crest, while the
    // first sample is near zero.
    std::vector<float> chopped(cut->samples.begin(), cut->samples.begin() + static_cast<long>(0.1 * kSr) + 37);
    // Shows that the measure can tell a bad seam from a good one, so the passes above mean
    // something.
    EXPECT_GT(std::abs(chopped.back() - chopped.front()), largestStep(chopped) * 2);
}

TEST(ClipSynth, SameDescriptionSameSamples) {
    const char* d = R"({"seed":7,"layers":[{"wave":"noise","length":0.05},{"wave":"saw","freq":90,"length":0.05}]})";
    // Two separate renders are compared sample for sample. Noise drawn from state that carried
    // over between calls would differ the second time.
    EXPECT_EQ(makeClip(d)->samples, makeClip(d)->samples);
}

// Every description the game ships: it renders, stays in range, one-shots end
// in silence and loops join without a click.
TEST(ContentSounds, EveryDescriptionRendersCleanly) {
    const std::string dir = std::string(ZEL_CONTENT_DIR) + "/sounds";
    // A sorted set, so sounds are checked in the same order whatever order the folder lists them
    // in.
    std::set<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() == ".json") names.insert(f.path().stem().string());
    // The loop below checks whatever files it finds, so a deleted sound would go unnoticed without
    // this list of names.
    for (const char* needed : {"engine", "coin", "powerup", "click", "purchase", "swipe", "booster", "crash", "dead",
                               "brake", "slider", "music_run", "traffic", "music_menu", "game_over"})
        EXPECT_TRUE(names.count(needed)) << "missing sound " << needed;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string err;
        auto c = loadClipFile(dir, name, err);
        ASSERT_TRUE(c) << err;
        EXPECT_LE(peak(c->samples), 1.0f);
        // The lower bound catches a sound that renders without error but is too faint to hear.
        EXPECT_GT(peak(c->samples), 0.05f);
        // Loops have no silent ending to check, so they are judged at the seam; one-shots must
        // close on an exact zero and stay under four seconds.
        if (c->loop) {
            expectSmoothSeam(*c);
        } else {
            EXPECT_EQ(c->samples.back(), 0.0f);
            EXPECT_LT(c->seconds(), 4.0);
        }
    }
}

// A headless world plays no sound: its clips carry the synthesised clip's name,
// loop flag and length, and no samples (none are rendered at all).
TEST(ContentSounds, HeadlessClipsAreDescribedNotSynthesised) {
    const std::string dir = std::string(ZEL_CONTENT_DIR) + "/sounds";
    test::TestWorld tw;
    Audio& audio = Audio::of(tw.world());
    // The rest of the test has meaning only on the headless recorder, so it stops here if the test
    // world has something else.
    ASSERT_TRUE(audio.recorder());
    audio.setSoundsDir(dir);
    for (const char* name : {"engine", "coin", "crash", "music_run", "traffic"}) {
        SCOPED_TRACE(name);
        std::string err;
        // A full render of the same file serves as the reference for the headless clip.
        auto made = loadClipFile(dir, name, err);
        ASSERT_TRUE(made) << err;
        const AudioClip* clip = audio.clip(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->samples.empty());
        // With no samples held, the frame count has to be worked out from the description, and it
        // must match the render to the sample.
        EXPECT_EQ(clip->frames(), made->frames());
        EXPECT_EQ(clip->loop, made->loop);
        EXPECT_EQ(clip->name, name);
    }
}

}  // namespace
}  // namespace zel
