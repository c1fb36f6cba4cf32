// The SeaCity run: the cost of loading the scene (parse, build, wake, enable,
// art); of one headless frame of a busy run (the autoplay bot riding with the
// traffic at its densest: every threshold taken, spawns every 0.1 s and 1.1 s;
// a run that crashes is started again outside the timed part); and of a quiet
// riding frame in which nothing is created or removed, with its allocations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/RegisterBehaviours.h"
#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/gl/Display.h"
#include "platform/scene/SceneManager.h"
#include "ride/AutoRider.h"
#include "ride/GamePlayController.h"
#include "support/AllocationCounter.h"
#include "support/FrameStats.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<zel::World> makeWorld() {
    static bool registered = false;
    if (!registered) {
        registerBehaviours();
        registered = true;
    }
    zel::Log::setEcho(false, false);
    zel::Prefs::install(nullptr);
    zel::Prefs::setInt("tiltPlayTimes", 3);  // the tutorial goes at once
    auto world = std::make_unique<zel::World>();
    zel::installEngineModules(*world, zel::ModuleOptions{true, false, {}});
    zel::setUpDisplay(*world, zel::DisplayRequest{true, false, 540, 960});
    return world;
}

void BM_SeaCityLoad(benchmark::State& state) {
    auto world = makeWorld();
    for (auto _ : state) {
        bool ok = world->scenes().loadNow("SeaCity");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["objects"] = static_cast<double>(world->liveObjects());
}
BENCHMARK(BM_SeaCityLoad)->Unit(benchmark::kMillisecond);

// What `zelvorin --headless --scene SeaCity --autoplay --frames 3000` plays:
// the load untimed, then every frame timed from the first (a run that ends is
// restarted by the game itself, as the bot presses through the results).
// ZEL_FRAME_LOG=path writes each frame's time and allocations;
// ZEL_TRACE_FRAME=N prints the stack of every allocation in frames N to N+299
// (ZEL_TRACE_COUNT=K: N to N+K-1), each frame after a line "=== frame F".
void BM_SeaCityAutoplay(benchmark::State& state) {
    zel::bench::FrameStats stats;
    stats.setFramesPerRun(3000);
    stats.reserve(3 * 3000);
    // The last run's allocations: by then the block pool holds what a run makes
    // and frees, so this is what steady play still allocates.
    long long lastRun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zel::Random::seed(12345);
        AutoRider::enabled = true;
        auto world = makeWorld();
        world->scenes().loadNow("SeaCity");
        state.ResumeTiming();
        static const bool traced = std::getenv("ZEL_TRACE_FRAME") != nullptr;
        const long long runStart = zel::bench::allocationCount();
        for (int f = 0; f < 3000; ++f) {
            static const int traceFrames =
                std::getenv("ZEL_TRACE_COUNT") ? std::atoi(std::getenv("ZEL_TRACE_COUNT")) : 300;
            if (traced && f >= std::atoi(std::getenv("ZEL_TRACE_FRAME")) &&
                f < std::atoi(std::getenv("ZEL_TRACE_FRAME")) + traceFrames) {
                std::fprintf(stderr, "=== frame %d\n", f);
                zel::bench::traceAllocations(true);
            }
            stats.frame([&] { zel::runMainLoopFrame(*world, kFrame); });
            zel::bench::traceAllocations(false);
        }
        lastRun = zel::bench::allocationCount() - runStart;
        state.PauseTiming();
        world.reset();
        AutoRider::enabled = false;
        state.ResumeTiming();
    }
    stats.report(state);
    state.counters["allocs_per_frame_last_run"] = static_cast<double>(lastRun) / 3000.0;
    if (const char* log = std::getenv("ZEL_FRAME_LOG")) stats.writeLog(log);
}
BENCHMARK(BM_SeaCityAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loads the run, takes every traffic step at once and rides a while.
void startBusyRun(zel::World& world) {
    world.scenes().loadNow("SeaCity");
    world.tick(kFrame);
    if (auto* c = world.findByName("GameController"))
        if (auto* gc = c->get<GamePlayController>())
            for (int i = 0; i < 12; ++i) gc->TrafficeIncrement(1 << 30);
    for (int i = 0; i < 20 * 60 && !GamePlayController::isGameEnded; ++i) zel::runMainLoopFrame(world, kFrame);
}

void BM_SeaCityBusyFrame(benchmark::State& state) {
    zel::Random::seed(7);
    AutoRider::enabled = true;
    auto world = makeWorld();
    startBusyRun(*world);
    double objects = 0;
    long long frames = 0, restarts = 0;
    long long allocations = 0;
    for (auto _ : state) {
        long long before = zel::bench::allocationCount();
        zel::runMainLoopFrame(*world, kFrame);
        allocations += zel::bench::allocationCount() - before;
        objects += static_cast<double>(world->liveObjects());
        ++frames;
        if (GamePlayController::isGameEnded) {
            state.PauseTiming();
            startBusyRun(*world);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["objects_mean"] = frames ? objects / static_cast<double>(frames) : 0;
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    AutoRider::enabled = false;
}
BENCHMARK(BM_SeaCityBusyFrame)->Unit(benchmark::kMicrosecond)->MinTime(10.0);

// The bike rides an empty road: the spawners are stopped once the first
// vehicles have gone, so nothing is created or removed while timed.
void BM_SeaCityQuietFrame(benchmark::State& state) {
    auto world = makeWorld();
    world->scenes().loadNow("SeaCity");
    for (int i = 0; i < 60; ++i) zel::runMainLoopFrame(*world, kFrame);
    if (auto* c = world->findByName("GameController"))
        if (auto* gc = c->get<GamePlayController>()) {
            for (int i = 0; i < 12; ++i) gc->TrafficeIncrement(1 << 30);  // no traffic step left to restart them
            gc->cancelAll();
        }
    for (zel::GameObject* v : world->findAllByTag("trafficCar")) world->destroy(*v);
    for (int i = 0; i < 120; ++i) zel::runMainLoopFrame(*world, kFrame);
    long long before = zel::bench::allocationCount(), frames = 0;
    zel::bench::traceAllocations(std::getenv("ZEL_TRACE_QUIET") != nullptr);  // every allocation's stack
    for (auto _ : state) {
        zel::runMainLoopFrame(*world, kFrame);
        ++frames;
    }
    zel::bench::traceAllocations(false);
    state.counters["allocs_per_frame"] =
        static_cast<double>(zel::bench::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SeaCityQuietFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
