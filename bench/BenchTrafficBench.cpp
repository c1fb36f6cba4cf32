// The traffic workload (content/scenes/BenchTraffic.json) played headless
// through the engine's normal scene, template, behaviour and physics paths:
// 3000 frames of 1/60 s, seed 12345, each frame timed, with its counts. The
// same workload straight on Bullet is BulletFloorBench; `make bench` puts the
// two side by side. The scaling runs put 25 to 400 cars on the same 390-unit
// stretch ahead of the player: the frame must grow no faster than the cars.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RegisterBehaviours.h"
#include "app/bench/BenchTraffic.h"
#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/gl/Display.h"
#include "platform/scene/SceneManager.h"
#include "support/FrameStats.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 3000;
constexpr double kStretch = 390;  // the 60 cars' stretch at 6.5 apart

// The scene file with the cars on the stretch changed.
std::string sceneText(int cars) {
    std::ifstream in(std::string(ZEL_CONTENT_DIR) + "/scenes/BenchTraffic.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
        if (o.contains("behaviours"))
            for (auto& b : o["behaviours"])
                if (b["class"] == "BenchTraffic") {
                    b["cars"] = cars;
                    b["spacing"] = kStretch / cars;
                }
    return scene.dump();
}

std::unique_ptr<zel::World> loadWorld(int cars) {
    static bool registered = false;
    if (!registered) {
        registerBehaviours();
        registered = true;
    }
    zel::Log::setEcho(false, false);
    zel::Prefs::install(nullptr);
    zel::Random::seed(12345);
    auto world = std::make_unique<zel::World>();
    zel::installEngineModules(*world, zel::ModuleOptions{true, false, {}});
    zel::setUpDisplay(*world, zel::DisplayRequest{true, false, 1280, 720});
    if (!world->scenes().loadText(sceneText(cars), "BenchTraffic")) std::abort();
    return world;
}

void BM_BenchTraffic(benchmark::State& state) {
    zel::bench::FrameStats stats;
    stats.reserve(kFrames * 4);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = loadWorld(60);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) stats.frame([&] { zel::runMainLoopFrame(*world, kFrame); });
        state.PauseTiming();
        state.counters["spawned"] = BenchTraffic::spawned;
        state.counters["removed"] = BenchTraffic::removed;
        state.counters["hits"] = BenchTraffic::hits;
        state.counters["coins"] = BenchTraffic::coins;
        state.counters["endZ"] = BenchTraffic::playerZ();
        world.reset();
        state.ResumeTiming();
    }
    stats.report(state);
}
BENCHMARK(BM_BenchTraffic)->Unit(benchmark::kMillisecond)->Iterations(3);

// Cars on the fixed stretch; the frame after the first second.
void BM_BenchTrafficScaling(benchmark::State& state) {
    auto world = loadWorld(static_cast<int>(state.range(0)));
    for (int f = 0; f < 60; ++f) zel::runMainLoopFrame(*world, kFrame);
    zel::bench::FrameStats stats;
    for (auto _ : state) stats.frame([&] { zel::runMainLoopFrame(*world, kFrame); });
    stats.report(state);
    state.counters["cars"] = static_cast<double>(state.range(0));
    state.counters["pairs"] = static_cast<double>(zel::PhysicsWorld::of(*world).testedPairs());
}
BENCHMARK(BM_BenchTrafficScaling)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(1500);

}  // namespace
