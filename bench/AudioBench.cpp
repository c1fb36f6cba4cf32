// Sound: time to synthesise each of the game's sound descriptions (paid once
// per clip, when a scene first names it), the audio module's share of a frame
// with many playing sources (and its heap allocations per frame, which should
// be 0), and OpenAL Soft mixing one frame's worth of samples on the loopback.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

const char* const kSounds[] = {"engine", "coin",  "powerup", "click",     "purchase", "swipe",      "booster",  "crash",
                               "dead",   "brake", "slider",  "music_run", "traffic",  "music_menu", "game_over"};

void BM_Synthesise(benchmark::State& state) {
    const std::string name = kSounds[state.range(0)];
    const std::string dir = std::string(ZEL_CONTENT_DIR) + "/sounds";
    std::size_t frames = 0;
    for (auto _ : state) {
        std::string err;
        auto clip = zel::loadClipFile(dir, name, err);
        if (!clip) {
            state.SkipWithError(err.c_str());
            return;
        }
        frames = clip->frames();
        benchmark::DoNotOptimize(clip->samples.data());
    }
    state.SetLabel(name);
    state.counters["seconds_of_sound"] = static_cast<double>(frames) / zel::AudioClip::kSampleRate;
}
BENCHMARK(BM_Synthesise)->DenseRange(0, std::size(kSounds) - 1)->Unit(benchmark::kMillisecond);

// Sources playing loops on the null backend, the engine pitch written every
// frame with an unchanged value (as the bike does every step).
void BM_AudioFrame(benchmark::State& state) {
    zel::Log::setEcho(false, false);
    zel::registerAudioBehaviours();
    zel::World world;
    auto owned = zel::Audio::headless(world);
    zel::Audio& audio = *owned;
    world.addModule(std::move(owned));
    std::vector<zel::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = world.createObject("source" + std::to_string(i)).add<zel::AudioSource>();
        s->clip = kSounds[i % std::size(kSounds)];
        s->loop = true;
        s->play();
        sources.push_back(s);
    }
    for (int i = 0; i < 10; ++i) world.tick(1.0 / 60.0);
    audio.clearRecord();
    long long before = zel::bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        sources[0]->pitch = 1.0f;
        world.tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(zel::bench::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_AudioFrame)->Arg(16)->Arg(256);

// One 1/60 s frame of stereo output mixed by OpenAL Soft from N looping sources.
void BM_LoopbackMix(benchmark::State& state) {
    std::string err;
    auto device = zel::OpenAlBackend::openLoopback(zel::AudioClip::kSampleRate, err);
    if (!device) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto clip = zel::loadClipFile(std::string(ZEL_CONTENT_DIR) + "/sounds", "engine", err);
    for (int i = 0; i < state.range(0); ++i) {
        zel::VoiceId v = device->createVoice("v", {0.5f, 1.0f + 0.01f * static_cast<float>(i), true});
        device->setClip(v, clip.get());
        device->play(v);
    }
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        device->render(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LoopbackMix)->Arg(1)->Arg(16);

}  // namespace
