// The three locations side by side, so their figures come from the same run:
// the cost of loading each scene, of one headless frame of a busy run (the
// autoplay bot with the traffic at its densest, as SeaCityBench), and of one
// rendered frame of that busy run on llvmpipe (SDL's offscreen driver) at
// 540x960, with its draw calls and its 90th-percentile frame time. A run that
// crashes is started again outside the timed part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterBehaviours.h"
#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderModule.h"
#include "platform/render/gl/Display.h"
#include "platform/render/gl/RenderDevice.h"
#include "platform/scene/SceneManager.h"
#include "ride/AutoRider.h"
#include "ride/GamePlayController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kLocations[] = {"SeaCity", "DesertCity", "NightCity"};

std::unique_ptr<zel::World> makeWorld(bool headless) {
    static bool registered = false;
    if (!registered) {
        registerBehaviours();
        registered = true;
    }
    if (!headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    zel::Log::setEcho(false, false);
    zel::Prefs::install(nullptr);
    zel::Prefs::setInt("tiltPlayTimes", 3);  // the tutorial goes at once
    auto world = std::make_unique<zel::World>();
    zel::installEngineModules(*world, zel::ModuleOptions{true, false, {}});
    if (!zel::setUpDisplay(*world, zel::DisplayRequest{headless, false, 540, 960}).ok) return nullptr;
    return world;
}

void startBusyRun(zel::World& world, const char* scene) {
    world.scenes().loadNow(scene);
    world.tick(kFrame);
    if (auto* c = world.findByName("GameController"))
        if (auto* gc = c->get<GamePlayController>())
            for (int i = 0; i < 12; ++i) gc->TrafficeIncrement(1 << 30);
    for (int i = 0; i < 20 * 60 && !GamePlayController::isGameEnded; ++i) zel::runMainLoopFrame(world, kFrame);
}

void BM_LocationLoad(benchmark::State& state) {
    const char* scene = kLocations[state.range(0)];
    auto world = makeWorld(true);
    for (auto _ : state) {
        bool ok = world->scenes().loadNow(scene);
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel(scene);
    state.counters["objects"] = static_cast<double>(world->liveObjects());
}
BENCHMARK(BM_LocationLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Arg 0: which location; arg 1: 0 headless, 1 rendered on llvmpipe.
void BM_LocationBusyFrame(benchmark::State& state) {
    const char* scene = kLocations[state.range(0)];
    const bool rendered = state.range(1) != 0;
    zel::Random::seed(7);
    AutoRider::enabled = true;
    auto world = makeWorld(!rendered);
    zel::RenderModule* render = world ? zel::RenderModule::find(*world) : nullptr;
    if (!world || (rendered && !render)) {
        state.SkipWithError("no GL context (SDL offscreen driver)");
        AutoRider::enabled = false;
        return;
    }
    startBusyRun(*world, scene);
    std::vector<double> times;
    double drawCalls = 0;
    long long restarts = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        zel::runMainLoopFrame(*world, kFrame);
        if (rendered) render->device().finish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (render) drawCalls += render->stats().lastDrawCalls;
        if (GamePlayController::isGameEnded) {
            state.PauseTiming();
            startBusyRun(*world, scene);
            ++restarts;
            state.ResumeTiming();
        }
    }
    std::sort(times.begin(), times.end());
    const double n = static_cast<double>(times.size());
    state.SetLabel(std::string(scene) + (rendered ? " rendered" : " headless"));
    state.counters["p90_ms"] = times.empty() ? 0 : times[static_cast<std::size_t>(0.9 * (n - 1))];
    state.counters["draw_calls_mean"] = n > 0 ? drawCalls / n : 0;
    state.counters["restarts"] = static_cast<double>(restarts);
    AutoRider::enabled = false;
}
BENCHMARK(BM_LocationBusyFrame)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
