// The achievement hook: callers report to it through Instance; its operations
// do nothing.
#include "services/AchivementUnlockCS.h"

#include "platform/core/ClassInfo.h"

using namespace zel;

// Registers the singleton, the two target lists as fields and the four operations as methods.
void AchivementUnlockCS::describe(ClassInfo<AchivementUnlockCS>& info) {
    STATIC(info, AchivementUnlockCS, Instance);
    FIELD(info, AchivementUnlockCS, dist_AchiveTargets);
    FIELD(info, AchivementUnlockCS, coin_AchiveTargets);
    METHOD(info, AchivementUnlockCS, DistanceAchiv_Unlock);
    METHOD(info, AchivementUnlockCS, CoinAchiv_Unlock);
    METHOD(info, AchivementUnlockCS, LocationAchiv_Unlock);
    METHOD(info, AchivementUnlockCS, BikeAchiv_Unlock);
}

// The last one to become active replaces the earlier one without a check. Until then Instance is
// null, so callers test it first.
void AchivementUnlockCS::onFirstActive() { Instance = this; }

// All four ignore their argument: a call changes no state and reads neither target list.
void AchivementUnlockCS::DistanceAchiv_Unlock(std::int32_t) {}
void AchivementUnlockCS::CoinAchiv_Unlock(std::int32_t) {}
void AchivementUnlockCS::LocationAchiv_Unlock(std::string) {}
void AchivementUnlockCS::BikeAchiv_Unlock(std::int32_t) {}
