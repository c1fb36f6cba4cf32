// The ad manager's singleton and its on-screen flag; it survives scene changes,
// and a newly woken manager replaces the old one.
#include "services/AdsManager.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace zel;

void AdsManager::describe(ClassInfo<AdsManager>& info) {
    STATIC(info, AdsManager, Instance);
    STATIC(info, AdsManager, adShowned);
}

void AdsManager::onWake() {
    Instance = this;
    world().keepAcrossLoads(gameObject());
}
