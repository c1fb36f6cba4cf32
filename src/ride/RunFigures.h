// What a run did, for the run report: counted by the ride's own behaviours,
// reset when a run controller is enabled. Plain counters; nothing in the game
// reads them.
#pragma once

#include <cstdint>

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

    static void reset(double now, std::int64_t frame) {
        trafficSpawned = coinsTaken = closeCallsPaid = magnetsTaken = 0;
        crashed = false;
        crashTime = -1;
        crashFrame = -1;
        runStartTime = now;
        runStartFrame = frame;
    }
};
