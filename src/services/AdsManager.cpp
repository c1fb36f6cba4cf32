// The ad manager: the rewarded ad's load, show and reward, and the
// interstitial unit the placement drives.
#include "services/AdsManager.h"

#include <cmath>

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Services.h"

using namespace zel;

namespace {
// Rewarded ads kept listened to after they were replaced (one may be on screen).
constexpr std::size_t kWatchedAds = 4;
}  // namespace

void AdsManager::describe(ClassInfo<AdsManager>& info) {
    STATIC(info, AdsManager, Instance);
    STATIC(info, AdsManager, adShowned);
    STATE(info, AdsManager, adAndroidInterst);
    STATE(info, AdsManager, adAndroidReward);
    STATE(info, AdsManager, isRewardLoading);
    STATE(info, AdsManager, rewardsPaid);
}

Ads* AdsManager::ads() const {
    Services* sv = Services::find(world());
    return sv ? &sv->ads() : nullptr;
}

void AdsManager::onWake() {
    Instance = this;
    world().keepAcrossLoads(gameObject());
    INT_LevelWin.owner_ = this;
    Services* sv = Services::find(world());
    if (!sv) {
        Log::errorOnce("AdsManager.services", "AdsManager: no ads service in this world; ads stay off");
        return;
    }
    adAndroidInterst = sv->settings().ads.interstitialUnitId;
    adAndroidReward = sv->settings().ads.rewardedUnitId;
    INT_LevelWin.ad_interstitialID = adAndroidInterst;
    sv->ads().setAppPauseOnBackground(true);
    // Nothing waits for the initialisation; its adapter states are not used.
    sv->ads().initialize([](const AdsInitStatus& status) {
        for (const AdAdapterStatus& adapter : status.adapters) (void)adapter;
    });
}

void AdsManager::onFirstActive() { CreateAndLoadRewardedAd(); }

AdRequest AdsManager::CreateAdRequest() const {
    Services* sv = Services::find(world());
    return AdRequest{{sv ? sv->settings().ads.targetingKeyword : std::string()}};
}

bool AdsManager::isVideoAdAvailable() const { return rewardedAd && rewardedAd->isLoaded(); }

void AdsManager::ShowRewardedAd() {
    if (!Device::networkReachable()) return;
    if (isVideoAdAvailable()) rewardedAd->show();
}

void AdsManager::CreateAndLoadRewardedAd() {
    if (isRewardLoading) return;
    if (isVideoAdAvailable()) return;
    Ads* service = ads();
    if (!service) return;
    rewardedAd = service->createRewardedAd(adAndroidReward);
    isRewardLoading = true;
    Watched w{rewardedAd, {}};
    RewardedAd& ad = *rewardedAd;
    w.subs.push_back(ad.loaded.subscribe([this] { HandleRewardedAdLoaded(); }));
    w.subs.push_back(ad.failedToLoad.subscribe([this](const AdError& e) { HandleRewardedAdFailedToLoad(e); }));
    w.subs.push_back(ad.opening.subscribe([this] { HandleRewardedAdOpening(); }));
    w.subs.push_back(ad.failedToShow.subscribe([this](const AdError& e) { HandleRewardedAdFailedToShow(e); }));
    w.subs.push_back(ad.userEarnedReward.subscribe([this](const AdReward& r) { HandleUserEarnedReward(r); }));
    w.subs.push_back(ad.closed.subscribe([this] { HandleRewardedAdClosed(); }));
    rewarded_.push_back(std::move(w));
    if (rewarded_.size() > kWatchedAds) rewarded_.erase(rewarded_.begin());
    AdRequest request = CreateAdRequest();
    DelayedLoading();
    ad.load(request);
}

void AdsManager::HandleRewardedAdLoaded() { Log::debug("HandleRewardedAdLoaded event received"); }

void AdsManager::HandleRewardedAdFailedToLoad(const AdError& e) {
    Log::debug("HandleRewardedAdFailedToLoad event received with message: " + e.message);
}

void AdsManager::HandleRewardedAdOpening() {
    Log::debug("HandleRewardedAdOpening event received");
    DelayedLoadreward();
}

void AdsManager::HandleRewardedAdFailedToShow(const AdError& e) {
    Log::debug("HandleRewardedAdFailedToShow event received with message: " + e.message);
}

void AdsManager::HandleUserEarnedReward(const AdReward& reward) {
    if (std::optional<std::int32_t> coins = rewardCoins(reward.amount)) DelayedReward(*coins);
}

void AdsManager::HandleRewardedAdClosed() {
    Log::debug("HandleRewardedAdClosed event received");
    SavedKeys::AD_FREQUENCY.set(SavedKeys::AD_FREQUENCY.get() + 1);
}

// The amount comes from the ad network: a damaged one must neither take coins
// (negative) nor overflow the integer it becomes (NaN, huge).
std::optional<std::int32_t> AdsManager::rewardCoins(double amount) {
    if (std::isnan(amount) || amount < 0) {
        Log::error("AdsManager: the reward amount " + std::to_string(amount) + " is not a number of coins; none paid");
        return std::nullopt;
    }
    const double whole = std::trunc(amount);
    if (whole > static_cast<double>(kMaxReward)) {
        Log::error("AdsManager: the reward amount " + std::to_string(amount) + " is held at " +
                   std::to_string(kMaxReward));
        return kMaxReward;
    }
    return static_cast<std::int32_t>(whole);
}

Routine AdsManager::DelayedLoading() {
    co_await waitSeconds(1.0);
    isRewardLoading = false;
}

Routine AdsManager::DelayedLoadreward() {
    co_await waitSeconds(0.1);
    CreateAndLoadRewardedAd();
}

// The manager outlives scene loads, so a reward that lands while one is under
// way still reaches the store; the wallet on screen (if any) shows it.
Routine AdsManager::DelayedReward(std::int32_t amt) {
    co_await waitSeconds(0.1);
    if (!TotalCoins::credit(amt)) co_return;
    ++rewardsPaid;
    Device::showMessage("Ad Reward", "You Got +" + std::to_string(amt) + " Coins Reward!", "OK");
}

// --- the interstitial -----------------------------------------------------------------

bool Interstitial_Units::IsInitLoaded() const {
    if (!Device::networkReachable()) return false;
    return interstitialAD && interstitialAD->isLoaded();
}

void Interstitial_Units::LoadInterstitial() {
    if (isInterstitial_loaded) return;
    if (interstitialAD) {
        interstitialAD->destroy();
        // A destroyed ad raises nothing more: if it was shown and never said
        // closed, no close will ever clear the flag the placement waits on.
        AdsManager::adShowned = false;
    }
    subs_.clear();
    Ads* service = owner_ ? owner_->ads() : nullptr;
    if (!service) {
        interstitialAD.reset();
        return;
    }
    interstitialAD = service->createInterstitialAd(ad_interstitialID);
    InterstitialAd& ad = *interstitialAD;
    subs_.push_back(ad.loaded.subscribe([this] { HandleInterstitialLoaded(); }));
    subs_.push_back(ad.failedToLoad.subscribe([this](const AdError& e) { HandleInterstitialFailedToLoad(e); }));
    subs_.push_back(ad.opening.subscribe([this] { HandleInterstitialOpened(); }));
    subs_.push_back(ad.closed.subscribe([this] { HandleInterstitialClosed(); }));
    // Not subscribed by the load steps above; without it a failed show would
    // leave adShowned set and the placement waiting behind its cover.
    subs_.push_back(ad.failedToShow.subscribe([this](const AdError& e) { HandleInterstitialFailedToShow(e); }));
    ad.load(owner_->CreateAdRequest());
}

void Interstitial_Units::ShowInterstitial() {
    if (!Device::networkReachable()) {
        AdsManager::adShowned = false;
        return;
    }
    if (!interstitialAD || !interstitialAD->isLoaded()) {
        AdsManager::adShowned = false;
        LoadInterstitial();
        return;
    }
    interstitialAD->show();
    AdsManager::adShowned = true;
}

void Interstitial_Units::HandleInterstitialLoaded() { isInterstitial_loaded = true; }
void Interstitial_Units::HandleInterstitialFailedToLoad(const AdError&) { isInterstitial_loaded = false; }
void Interstitial_Units::HandleInterstitialOpened() { isInterstitial_loaded = false; }
void Interstitial_Units::HandleInterstitialClosed() { AdsManager::adShowned = false; }

void Interstitial_Units::HandleInterstitialFailedToShow(const AdError& e) {
    Log::debug("HandleInterstitialFailedToShow event received with message: " + e.message);
    isInterstitial_loaded = false;
    AdsManager::adShowned = false;
}
