// Sources through OpenAL Soft's loopback device, which mixes into memory: the
// pitch heard, play state, loops, stop and volume, measured on the output;
// then a device playing in real time, which takes clips as they are made.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "AudioTestUtil.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Ahead.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zel {
namespace {

using audiotest::largestStep;
using audiotest::makeClip;
using audiotest::measureFrequency;
// The device runs at the clips' own sample rate, and render() uses the same figure to turn seconds
// into frames, so 1.0 second is exactly kRate frames.
constexpr int kRate = AudioClip::kSampleRate;

// The world owns the Audio module, which in turn owns the backend. The two raw pointers only
// borrow them and must not be used once the world is gone.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioBehaviours();
        std::string err;
        auto backend = OpenAlBackend::openLoopback(kRate, err);
        ASSERT_TRUE(backend) << err;
        // Taken before the move below, which leaves the local backend pointer empty.
        device = backend.get();
        auto a = std::make_unique<Audio>(world, std::move(backend));
        audio = a.get();
        world.addModule(std::move(a));
        audio->addClip(makeClip(R"({"loop":true,"length":1,"layers":[{"wave":"sine","freq":440}]})", "tone"));
        // 0.1 seconds of 441.3 Hz is 44.13 cycles, not a whole number, so a plain cut of this sine
        // would not meet itself where the loop starts again.
        audio->addClip(makeClip(R"({"loop":true,"length":0.1,"layers":[{"wave":"sine","freq":441.3}]})", "short_loop"));
        audio->addClip(makeClip(R"({"layers":[{"wave":"sine","freq":440,"length":0.095,
                                     "envelope":{"release":0.005}}]})",
                                "blip"));
    }
    // The clip's name serves as the object's name too. The behaviour belongs to the world, so the
    // reference holds as long as its object does.
    AudioSource& makeSource(const char* clip, bool loop) {
        AudioSource* s = world.createObject(clip).add<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return *s;
    }
    // Left channel of `seconds` of output.
    std::vector<float> render(double seconds) {
        // A part frame is dropped. The output interleaves left and right, so the buffer holds two
        // floats for each frame.
        int frames = static_cast<int>(seconds * kRate);
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
        device->render(stereo.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[i * 2];
        return left;
    }

    World world;
    Audio* audio = nullptr;
    OpenAlBackend* device = nullptr;
};

TEST_F(LoopbackTest, PitchScalesTheFrequencyHeard) {
    AudioSource& engine = makeSource("tone", true);
    engine.play();
    render(0.2);
    for (float pitch : {1.0f, 1.2f, 0.8f, 0.6f}) {
        SCOPED_TRACE(pitch);
        engine.pitch = pitch;  // written directly, applied at the next frame start
        // Rendering moves only the sound forward. Without this tick the new pitch would stay in
        // the field and the old one would still be heard.
        world.tick(1.0 / 60.0);
        render(0.05);  // past the change
        auto out = render(1.0);
        // Pitch 1.2 must be heard as 528 Hz and 0.6 as 264 Hz, each within half a hertz.
        EXPECT_NEAR(measureFrequency(out, kRate, 0, out.size()), 440.0 * pitch, 0.5);
    }
}

TEST_F(LoopbackTest, AOneShotPlaysToItsEndAndCanRestart) {
    AudioSource& blip = makeSource("blip", false);
    EXPECT_FALSE(blip.isPlaying());
    blip.play();
    EXPECT_TRUE(blip.isPlaying());
    auto first = render(0.05);
    EXPECT_TRUE(blip.isPlaying());
    EXPECT_GT(audiotest::peak(first), 0.3f);
    // Brings the total to 0.11 seconds, just past the end of the blip.
    render(0.06);
    EXPECT_FALSE(blip.isPlaying());
    // Exactly zero, not merely quiet: a finished source adds nothing to the mix.
    EXPECT_EQ(audiotest::peak(render(0.05)), 0.0f);
    blip.play();
    EXPECT_TRUE(blip.isPlaying());
    EXPECT_GT(audiotest::peak(render(0.05)), 0.3f);
}

TEST_F(LoopbackTest, ALoopRunsOnAcrossItsSeamWithoutAClick) {
    AudioSource& loop = makeSource("short_loop", true);
    loop.play();
    auto out = render(1.0);  // ten laps of the loop
    EXPECT_TRUE(loop.isPlaying());
    float top = audiotest::peak(out, kRate / 2);
    ASSERT_GT(top, 0.3f);
    // A sine's steepest step is 2 pi f / rate of its level; a seam that jumped
    // would stand out far above it.
    const double steepest = 2.0 * 3.14159265 * 441.0 / kRate * top;
    EXPECT_LT(largestStep(out), steepest * 1.1);
}

TEST_F(LoopbackTest, StopSilencesAndVolumeScales) {
    AudioSource& loop = makeSource("tone", true);
    loop.play();
    float full = audiotest::peak(render(0.2), kRate / 10);
    loop.setVolume(0.5f);
    // Rendered and thrown away, so the measurement below starts after the volume change.
    render(0.05);
    // A ratio of two peaks keeps the check independent of how loud the clip itself is.
    EXPECT_NEAR(audiotest::peak(render(0.2)) / full, 0.5f, 0.02f);
    loop.stop();
    EXPECT_FALSE(loop.isPlaying());
    auto after = render(0.1);
    EXPECT_EQ(audiotest::peak(after, after.size() / 2), 0.0f);
    // Disabling stops the same way.
    loop.setEnabled(true);
    // Started again so that disabling has a playing source to stop.
    loop.play();
    EXPECT_TRUE(loop.isPlaying());
    loop.setEnabled(false);
    EXPECT_FALSE(loop.isPlaying());
}

// A clip a voice asks for first is synthesised on a worker: until the frame's
// drawing is done the voice holds nothing, and a play waits (counting as
// playing) while a stop cancels it. Then it sounds; the device keeps the
// samples, so the clip drops its own, and later voices play the device's copy.
TEST_F(LoopbackTest, AClipSynthesisedAheadJoinsItsVoicesAfterTheFrame) {
    const std::string dir = std::string(ZEL_CONTENT_DIR) + "/sounds";
    audio->setSoundsDir(dir);
    std::string err;
    auto reference = loadClipFile(dir, "engine", err);
    ASSERT_TRUE(reference) << err;
    AudioSource& engine = makeSource("engine", true);
    AudioSource& quiet = makeSource("engine", true);
    engine.play();
    quiet.play();
    quiet.stop();
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(engine.clipData(), nullptr);
    EXPECT_EQ(audiotest::peak(render(0.05)), 0.0f);

    world.tick(1.0 / 60.0);
    const AudioClip* clip = engine.clipData();
    ASSERT_TRUE(clip);
    EXPECT_EQ(quiet.clipData(), clip);
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_EQ(clip->frames(), reference->frames());
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_GT(audiotest::peak(render(0.2)), 0.01f);

    engine.stop();
    AudioSource& later = makeSource("engine", true);
    later.play();
    EXPECT_EQ(later.clipData(), clip);
    EXPECT_TRUE(later.isPlaying());
    EXPECT_GT(audiotest::peak(render(0.2)), 0.01f);
}

// Holds one of the shared workers until opened.
class Gate final : public AheadJob {
public:
    explicit Gate(std::shared_future<void> open) : open_(std::move(open)) {}

private:
    void work() override { open_.wait(); }
    std::shared_future<void> open_;
};

// On a device playing in real time (OpenAL Soft's null output here) a frame is
// not held for a clip still being made: the source reads as playing meanwhile
// and gets its clip at the first frame after the workers made it. (The
// loopback above waits instead, so what it renders is the same every run.)
TEST(RealTimeDevice, AClipStillBeingMadeJoinsAtALaterFrameWithoutHoldingThisOne) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    registerAudioBehaviours();
    std::string err;
    auto backend = OpenAlBackend::openDevice(nullptr, err);
    ASSERT_TRUE(backend) << err;
    ASSERT_TRUE(backend->playsInRealTime());
    World world;
    auto a = std::make_unique<Audio>(world, std::move(backend));
    Audio& audio = *a;
    world.addModule(std::move(a));
    audio.setSoundsDir(std::string(ZEL_CONTENT_DIR) + "/sounds");

    // Every worker busy: the clip stays queued until the gates open.
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::vector<std::shared_ptr<Gate>> gates;
    for (int i = 0; i < aheadWorkers(); ++i) {
        gates.push_back(std::make_shared<Gate>(opened));
        queueAhead(gates.back(), AheadWhen::Soon);
    }
    AudioSource* engine = world.createObject("engine").add<AudioSource>();
    engine->clip = "engine";
    engine->loop = true;
    engine->play();
    for (int i = 0; i < 3; ++i) world.tick(1.0 / 60.0);
    EXPECT_EQ(engine->clipData(), nullptr);
    EXPECT_TRUE(engine->isPlaying());

    open.set_value();
    for (auto& g : gates)
        while (!g->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The clip job follows the gates in the queue; a frame takes it once made.
    for (int i = 0; i < 2000 && !engine->clipData(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world.tick(1.0 / 60.0);
    }
    ASSERT_NE(engine->clipData(), nullptr);
    EXPECT_TRUE(engine->clipData()->samples.empty()) << "the device keeps the copy that plays";
    EXPECT_TRUE(engine->isPlaying());
}

}  // namespace
}  // namespace zel
