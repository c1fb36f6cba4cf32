// The game's hook for achievement unlocks: the results, garage and location
// menus report distances, coins, bikes and locations to it. Its operations do
// nothing; the targets are scene content kept for when they will.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class AchivementUnlockCS final : public zel::Behaviour {
public:
    static inline zel::Ref<AchivementUnlockCS> Instance;
    std::vector<std::int32_t> dist_AchiveTargets;
    std::vector<std::int32_t> coin_AchiveTargets;

    static void describe(zel::ClassInfo<AchivementUnlockCS>& info);
    void onFirstActive() override;

    void DistanceAchiv_Unlock(std::int32_t iDistance);
    void CoinAchiv_Unlock(std::int32_t iCoins);
    void LocationAchiv_Unlock(std::string iLocationName);
    void BikeAchiv_Unlock(std::int32_t iBikeIndex);
};
