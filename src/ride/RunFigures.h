// What a run did, for the run report: counted by the ride's own behaviours,
// reset when a run controller is enabled. Plain counters; nothing in the game
// reads them.
#pragma once

#include <cstdint>
#include <vector>

struct RunFigures {
    static inline int trafficSpawned = 0;
    static inline int coinsTaken = 0;  // coins touched by the bike (close-call awards apart)
    static inline int closeCallsPaid = 0;
    static inline int magnetsTaken = 0;
    static inline bool crashed = false;
    static inline double crashTime = -1;  // game seconds since the run started
    static inline double runStartTime = 0;
    static inline std::int64_t crashFrame = -1;
    static inline std::int64_t runStartFrame = 0;  // the clock's frame count as the run began

    // The crash's frame counted from the run's first (1), -1 before a crash: a
    // replay crashes on the same one.
    static std::int64_t crashRunFrame() { return crashed ? crashFrame - runStartFrame : -1; }

    // The bike's z per frame while riding, as drawn and as stepped (the chase
    // camera samples them), for the report's measure of how evenly it moves.
    static inline std::vector<double> drawnZ, steppedZ, frameTimes;
    static constexpr std::size_t kMotionSamples = 60 * 60 * 10;

    static void sampleMotion(double drawn, double stepped, double frameTime) {
        if (drawnZ.size() >= kMotionSamples) return;
        drawnZ.push_back(drawn);
        steppedZ.push_back(stepped);
        frameTimes.push_back(frameTime);
    }

    static void reset(double now, std::int64_t frame) {
        drawnZ.clear();
        steppedZ.clear();
        frameTimes.clear();
        // Room for the whole sample at once: a riding frame allocates nothing.
        drawnZ.reserve(kMotionSamples);
        steppedZ.reserve(kMotionSamples);
        frameTimes.reserve(kMotionSamples);
        trafficSpawned = coinsTaken = closeCallsPaid = magnetsTaken = 0;
        crashed = false;
        crashTime = -1;
        crashFrame = -1;
        runStartTime = now;
        runStartFrame = frame;
    }
};
