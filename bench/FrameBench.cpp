// The bare frame loop: cost per frame of a world with many live behaviours
// that have timers and routines, and heap allocations per frame (should be 0
// when nothing is created or removed).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <cstdlib>

#include "app/RegisterBehaviours.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/time/Routine.h"

namespace {

class Busy final : public zel::Behaviour {
public:
    void onEnable() override {
        repeat<&Busy::tick>(0.01, 0.05);
        pulse();
    }
    void onFrame() override { transform().translate({0, 0, 0.1}, true); }
    void tick() { ++ticks; }
    zel::Routine pulse() {
        while (true) co_await zel::waitSeconds(0.1);
    }
    int ticks = 0;
};

void BM_Frame(benchmark::State& state) {
    zel::Log::setEcho(false, false);
    zel::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject(std::to_string(i)).add<Busy>();
    for (int i = 0; i < 10; ++i) world.tick(1.0 / 60.0);  // warm up: first actives, vectors sized
    long long before = zel::bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        world.tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(zel::bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["behaviours"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000);

}  // namespace
