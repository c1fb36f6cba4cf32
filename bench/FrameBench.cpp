// The bare frame loop: cost per frame of a world with many live behaviours
// that have timers and routines, and heap allocations per frame (should be 0
// when nothing is created or removed).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/RegisterBehaviours.h"
#include "platform/app/World.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Routine.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// Counting replacements of the global allocator; GCC cannot see that new and
// delete are paired through malloc/free here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    state.counters["behaviours"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000);

}  // namespace


