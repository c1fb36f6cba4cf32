// The run controller: one per location scene. It places the chosen bike, turns
// the bike's z into the distance score, writes the coin and distance texts,
// spawns traffic, coin groups, power-ups and roadside trees ahead of the bike on
// timers, tightens the traffic at distance thresholds, and after the crash stops
// spawning and brings up the end menu two seconds later.
// Driven by the engine (enable, first active, every frame), by the tilt
// tutorial (OnGameStart) and by the bike's gameEnded event (onGameEnd).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace zel {
class Text3D;
}
class BIKECamera;

class GamePlayController final : public zel::Behaviour {
public:
    // --- run-wide statics (process-wide; they outlive a scene) -------------------
    static inline int collectedCoinsCounts = 0;
    static inline int distanceTravelled = 0;  // not reset at the start of a run
    static inline bool isGameEnded = false;

    // --- configured per scene -------------------------------------------------------
    std::vector<zel::Ref<zel::GameObject>> trafficCars;
    std::vector<zel::Ref<zel::GameObject>> sideTres;
    std::vector<zel::Ref<zel::GameObject>> coinsParent;
    std::vector<zel::Ref<zel::GameObject>> powerPickups;
    std::vector<zel::Ref<zel::GameObject>> playerBIKEs;
    zel::Ref<zel::GameObject> gameEndMenu;
    zel::Ref<zel::GameObject> glassBreak;
    zel::Ref<zel::Text3D> coinsText;
    zel::Ref<zel::Text3D> distanceText;
    zel::Ref<zel::Text3D> gameOverTxt;
    zel::Ref<BIKECamera> bikeScript;
    std::vector<float> trafficPositions;
    zel::Ref<zel::GameObject> blankLoading;
    std::vector<int> trafficeInDistance;

    // --- run state ------------------------------------------------------------------
    zel::Ref<zel::GameObject> playerObj;  // the bike of this run

    static void describe(zel::ClassInfo<GamePlayController>& info);
    std::string contentFault() const override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFirstActive() override;
    void onFrame() override;

    void OnGameStart();
    void onGameEnd();
    void generateTrafficBIKEs();
    void generateCoins();
    void generatePowerups();
    void generateSideTress();
    void TrafficeIncrement(int iDistance);
    void SpawnTrafficeByDistance(float iVlaue);
    // The run-start ad routine: waits out an interstitial behind blankLoading.
    zel::Routine ShowAD();

private:
    zel::Routine gameEndRoutine();
    int pickTemplateIndex(std::size_t length) const;
    zel::Vec3 bikePosition() const;

    int bikeScoreMultilier = 0;
    int lastRandom = 0;
    int targetScoreValue = 0;
    int iArrayDist_Value = 0;
    float trafficeIncreaseTime_1 = 3.5f;
    float trafficeIncreaseTime_2 = 2.5f;

    zel::Subscription gameEndedSub_;
};
