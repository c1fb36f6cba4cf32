// Per-frame figures of a benchmark run: each frame's time is recorded, and
// the run's mean, p50, p99 and worst frame (microseconds) and allocations per
// frame become the benchmark's counters, so the table in `make bench` can
// read them from the JSON output.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "support/AllocationCounter.h"

namespace zel::bench {

class FrameStats {
public:
    void reserve(std::size_t frames) {
        micros_.reserve(frames);
        cpuMicros_.reserve(frames);
        frameAllocations_.reserve(frames);
    }
    // Times one frame and counts what it allocated.
    template <class F>
    void frame(F&& run) {
        long long before = allocationCount();
        double c0 = threadCpuMicros();
        auto t0 = std::chrono::steady_clock::now();
        run();
        auto t1 = std::chrono::steady_clock::now();
        cpuMicros_.push_back(threadCpuMicros() - c0);
        allocations_ += allocationCount() - before;
        frameAllocations_.push_back(allocationCount() - before);
        micros_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    void report(benchmark::State& state) {
        if (micros_.empty()) return;
        std::vector<double> sorted = micros_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double m : sorted) sum += m;
        auto at = [&](double q) {
            return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
        };
        double n = static_cast<double>(sorted.size());
        state.counters["frame_mean_us"] = sum / n;
        state.counters["frame_p50_us"] = at(0.5);
        state.counters["frame_p99_us"] = at(0.99);
        state.counters["frame_max_us"] = sorted.back();
        // The worst frame by this thread's CPU time: a frame the machine took the
        // core from (another process's time slice) is long in wall time only.
        state.counters["frame_max_cpu_us"] = *std::max_element(cpuMicros_.begin(), cpuMicros_.end());
        state.counters["allocs_per_frame"] = static_cast<double>(allocations_) / n;
        if (framesPerRun_ > 0) {
            // Which frame of its run the worst one was (frame 1 first).
            auto worst = std::max_element(micros_.begin(), micros_.end()) - micros_.begin();
            state.counters["frame_max_at"] = static_cast<double>(worst % framesPerRun_ + 1);
        }
    }
    // Each frame's number, wall and CPU time and allocations, one line a frame (ZEL_FRAME_LOG=path in
    // a benchmark that offers it): finding which frames are the costly ones.
    void writeLog(const char* path) const {
        std::FILE* f = std::fopen(path, "w");
        if (!f) return;
        for (std::size_t i = 0; i < micros_.size(); ++i)
            std::fprintf(f, "%zu %.1f %.1f %lld\n",
                         framesPerRun_ > 0 ? i % static_cast<std::size_t>(framesPerRun_) + 1 : i + 1, micros_[i],
                         cpuMicros_[i], frameAllocations_[i]);
        std::fclose(f);
    }
    // Frames each run plays, when several runs are recorded one after another.
    void setFramesPerRun(long frames) { framesPerRun_ = frames; }

private:
    static double threadCpuMicros() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }

    std::vector<double> micros_;
    std::vector<double> cpuMicros_;
    std::vector<long long> frameAllocations_;
    long long allocations_ = 0;
    long framesPerRun_ = 0;
};

}  // namespace zel::bench
