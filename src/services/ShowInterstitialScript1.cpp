// The interstitial placement and the steps of the ad routine both controllers run.
#include "services/ShowInterstitialScript1.h"

#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "services/AdsManager.h"
#include "services/GameAnalytics.h"
#include "services/RemoteAdSettings.h"

using namespace zel;

void ShowInterstitialScript1::describe(ClassInfo<ShowInterstitialScript1>& info) {
    STATIC(info, ShowInterstitialScript1, Instance);
    STATIC(info, ShowInterstitialScript1, adFailIncrement);
    STATIC(info, ShowInterstitialScript1, gameOver);
}

void ShowInterstitialScript1::onFirstActive() { Instance = this; }

// No ad manager (no service in this game) reads as nothing loaded.
void ShowInterstitialScript1::LoadInterstitialButtonClicked() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    if (!ads->INT_LevelWin.IsInitLoaded()) ads->INT_LevelWin.LoadInterstitial();
}

// "ShowAdFrequency" counts requests that found a loaded ad, not shows.
void ShowInterstitialScript1::ShowInterstitialButtonClicked() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads || !ads->INT_LevelWin.IsInitLoaded()) return;
    AdsManager::adShowned = true;
    ads->INT_LevelWin.ShowInterstitial();
    SavedKeys::ShowAdFrequency.set(SavedKeys::ShowAdFrequency.get() + 1);
    GameAnalytics::AdFrequency(ads->world(), SavedKeys::ShowAdFrequency.get());
}

// The count rises offline and with the switch off too; it restarts at every
// request, whether or not an ad was loaded.
bool ShowInterstitialScript1::countRunEnding() {
    if (!gameOver) return false;
    ++adFailIncrement;
    if (adFailIncrement < RemoteAdSettings::adsFailCounter || !RemoteAdSettings::isAds_FailEnabled ||
        !Device::networkReachable())
        return false;
    ShowInterstitialButtonClicked();
    adFailIncrement = 0;
    return true;
}

bool ShowInterstitialScript1::waitingForAd(int framesWaited) {
    if (!AdsManager::adShowned) return false;
    if (framesWaited < kLostAdFrames) return true;
    Log::error("ShowInterstitialScript1: the interstitial never reported closing; the cover comes down");
    AdsManager::adShowned = false;
    return false;
}
