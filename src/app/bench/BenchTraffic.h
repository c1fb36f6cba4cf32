// The traffic benchmark's driver, on the player's box: sets the scene's 1/60 s
// physics step, lays out the traffic and the road triggers at enable, drives
// the player every step and copies a group of coins ahead of it every two
// seconds, removing the groups left behind. Its counters go into the run
// report (`bench.*`); the same workload written straight on Bullet lives in
// bench/BulletFloorBench.cpp and must stay the same workload.
#pragma once

#include "platform/core/Behaviour.h"

class BenchTraffic final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> carTemplate;
    zel::Ref<zel::GameObject> gateTemplate;
    zel::Ref<zel::GameObject> coinsTemplate;
    int cars = 60;
    float spacing = 6.5f;  // between one car and the next at the start
    int gates = 30;
    int stepsPerSecond = 60;

    static inline zel::Ref<BenchTraffic> Instance;
    static inline int spawned = 0;
    static inline int removed = 0;
    static inline int hits = 0;
    static inline int coins = 0;
    static constexpr const char* kCoinsTag = "BenchCoins";

    static void describe(zel::ClassInfo<BenchTraffic>& info);
    std::string contentFault() const override;
    // The four lanes the traffic uses.
    static double laneX(int lane);
    // The player's z, or 0 when no driver is live.
    static double playerZ();

    void onWake() override;
    void onEnable() override;
    void onPhysicsStep() override;
    void onDestroy() override;

private:
    void spawnCoins(double z);
    void removeCoinsBehind(double z);
    int step = 0;
};
