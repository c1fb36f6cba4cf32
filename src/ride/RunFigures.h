// What a run did, for the run report: counted by the ride's own behaviours,
// reset when a run controller is enabled. Plain counters; nothing in the game
// reads them.
#pragma once

#include <cstdint>

struct RunFigures {
    static inline int trafficSpawned = 0;
    static inline int coinsTaken = 0;  // coins touched by the bike (close-call awards apart)
    static inline int closeCallsPaid = 0;
    static inline bool crashed = false;
    static inline double crashTime = -1;  // game seconds since the run started
    static inline double runStartTime = 0;
    static inline std::int64_t crashFrame = -1;

    static void reset(double now) {
        trafficSpawned = coinsTaken = closeCallsPaid = 0;
        crashed = false;
        crashTime = -1;
        crashFrame = -1;
        runStartTime = now;
    }
};
