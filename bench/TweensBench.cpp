// The tween pass: many moves at once, value tweens delivering their updates
// by name, and the drawn model matrix of a shaken hierarchy.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace zel;

// Measures the tween module by itself: each benchmark fills a World with tweens that outlast the
// run, ticks it once outside the timing, then times one call in the loop. The first two time the
// whole pass and report tweens per second; the last times a single matrix query. BenchCounter is
// the receiver that value updates reach by method name.
class BenchCounter final : public Behaviour {
public:
    float last = 0;
    static void describe(ClassInfo<BenchCounter>& info) { METHOD(info, BenchCounter, changed); }
    void changed(float v) { last = v; }
};

constexpr double kForever = 1e9;  // tweens that never finish while measured

void BM_TweenPassMoves(benchmark::State& state) {
    World world;
    Tweens& tweens = world.addModule(std::make_unique<Tweens>());
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("o");
        tweens.moveTo(o, {1.0 * i, 2, 3}, {.time = kForever, .ease = Ease::BackInOut});
    }
    world.tick(1.0 / 60);
    // Calls the module's pass directly instead of ticking the world, so the rest of a frame stays
    // out of the figure.
    for (auto _ : state) tweens.afterLateFrame(world);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenPassMoves)->Arg(10)->Arg(100)->Arg(1000);

void BM_TweenPassValueUpdates(benchmark::State& state) {
    World world;
    Tweens& tweens = world.addModule(std::make_unique<Tweens>());
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("panel");
        o.add<BenchCounter>();
        // The string must match the method registered in BenchCounter::describe, since that is the
        // name the update is delivered by.
        tweens.valueTo(o, 0, 100, {.time = kForever, .ease = Ease::CubicInOut, .onUpdate = "changed"});
    }
    world.tick(1.0 / 60);
    for (auto _ : state) tweens.afterLateFrame(world);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenPassValueUpdates)->Arg(10)->Arg(100);

void BM_DrawMatrixUnderAShake(benchmark::State& state) {
    World world;
    Tweens& tweens = world.addModule(std::make_unique<Tweens>());
    GameObject* o = &world.createObject("cam");
    tweens.shakePosition(*o, {1, 1, 1}, {.time = kForever});
    // Each child becomes the parent of the next, so o ends four levels below the shaken object and
    // the query has that whole chain above it.
    for (int depth = 0; depth < 4; ++depth) o = &world.createObject("child", o);
    world.tick(1.0 / 60);
    for (auto _ : state) benchmark::DoNotOptimize(tweens.drawMatrix(o->transform()));
}
BENCHMARK(BM_DrawMatrixUnderAShake);

}  // namespace
