// What recording a run costs a frame: the recorder's two calls (the frame's dt
// and the input it drained), a press every 30 frames as a rider's thumbs give,
// and what the player costs to hand a frame back. Allocations are counted
// over steady frames (the tape is reserved for ten minutes up front; it is
// emptied, keeping its room, before it would grow).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/app/ReplayTape.h"
#include "support/AllocationCounter.h"

namespace {

using namespace zel;

std::vector<InputEvent> pressEvents() {
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    down.position = {120, 300};
    InputEvent key;
    key.type = InputEvent::Type::ButtonDown;
    key.control = 3;
    return {down, key};
}

// Ten minutes of riding at 60 frames a second, a press every 30 frames.
ReplayFile tenMinuteTape() {
    ReplayFile tape;
    ReplayRecorder rec(tape);
    const std::vector<InputEvent> none, press = pressEvents();
    for (int i = 0; i < 36000; ++i) {
        rec.frameTime(1.0 / 60.0, false);
        rec.drained(i % 30 == 0 ? press : none);
    }
    return tape;
}

void BM_ReplayRecordFrame(benchmark::State& state) {
    ReplayFile tape;
    ReplayRecorder rec(tape);
    const std::vector<InputEvent> none, press = pressEvents();
    long long frames = 0, allocs = 0;
    for (auto _ : state) {
        if (tape.frames.size() >= ReplayRecorder::kReservedFrames - 1) {
            tape.frames.clear();
            tape.events.clear();
        }
        long long before = bench::allocationCount();
        benchmark::DoNotOptimize(rec.frameTime(1.0 / 60.0, false));
        rec.drained(frames % 30 == 0 ? press : none);
        allocs += bench::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_ReplayRecordFrame);

void BM_ReplayPlayFrame(benchmark::State& state) {
    const ReplayFile tape = tenMinuteTape();
    std::vector<InputEvent> out;
    out.reserve(64);
    auto player = std::make_unique<ReplayPlayer>(tape);
    for (auto _ : state) {
        if (player->finished()) {
            state.PauseTiming();
            player = std::make_unique<ReplayPlayer>(tape);
            state.ResumeTiming();
        }
        out.clear();
        benchmark::DoNotOptimize(player->frameTime(1.0 / 60.0, false));
        player->drain(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ReplayPlayFrame);

void BM_ReplayEncodeTenMinutes(benchmark::State& state) {
    const ReplayFile tape = tenMinuteTape();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = tape.encode().size();
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ReplayEncodeTenMinutes);

}  // namespace
