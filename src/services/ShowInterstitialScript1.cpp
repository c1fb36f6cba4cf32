// The interstitial placement. Both requests go through the ad manager's
// interstitial unit; with no ad manager in the game (or one without its unit,
// until the ads service is built in) they do nothing.
#include "services/ShowInterstitialScript1.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"
#include "services/AdsManager.h"

using namespace zel;

void ShowInterstitialScript1::describe(ClassInfo<ShowInterstitialScript1>& info) {
    STATIC(info, ShowInterstitialScript1, Instance);
    STATIC(info, ShowInterstitialScript1, adFailIncrement);
    STATIC(info, ShowInterstitialScript1, gameOver);
}

void ShowInterstitialScript1::onFirstActive() { Instance = this; }

namespace {
// True when there is an ad manager whose interstitial unit can be asked.
bool interstitialUnitReady() {
    if (!AdsManager::Instance) return false;
    Log::errorOnce("ShowInterstitialScript1.unit",
                   "ShowInterstitialScript1: the ad manager has no interstitial unit in this build");
    return false;
}
}  // namespace

// Until the ads service is built in there is never a unit to ask, so neither
// request goes further than the check.
void ShowInterstitialScript1::LoadInterstitialButtonClicked() { interstitialUnitReady(); }

void ShowInterstitialScript1::ShowInterstitialButtonClicked() { interstitialUnitReady(); }
