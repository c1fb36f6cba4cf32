// The owner of the game's two ad formats: one rewarded ad, loaded when the
// manager starts and again each time one opens, whose reward becomes coins in
// the wallet with a message; and the interstitial unit (INT_LevelWin) that the
// placement loads and shows between runs. adShowned is the flag the placement
// waits on while an interstitial is up. The manager lives on an object kept
// across scene loads; a newly woken manager takes the place of an earlier one.
// The ads service raises every event on the main thread, so the handlers may
// start routines and write the store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace zel {
class Ads;
class RewardedAd;
class InterstitialAd;
struct AdError;
struct AdReward;
struct AdRequest;
}  // namespace zel

class AdsManager;

// The interstitial: one per manager.
class Interstitial_Units {
public:
    std::shared_ptr<zel::InterstitialAd> interstitialAD;
    std::string ad_interstitialID;
    bool isInterstitial_loaded = false;

    // False with no network; else whether the current interstitial is loaded.
    bool IsInitLoaded() const;
    // A fresh interstitial unless one is loaded (the previous one is destroyed).
    void LoadInterstitial();
    // Shows the loaded interstitial, or starts a load when there is none.
    void ShowInterstitial();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const zel::AdError& e);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialFailedToShow(const zel::AdError& e);

private:
    friend class AdsManager;
    AdsManager* owner_ = nullptr;
    std::vector<zel::Subscription> subs_;
};

class AdsManager final : public zel::Behaviour {
public:
    static inline zel::Ref<AdsManager> Instance;
    // An interstitial is on screen: from the show request until it closed,
    // failed to show, or was destroyed without closing.
    static inline bool adShowned = false;
    // The most a rewarded ad may pay; a larger reported amount pays this.
    static constexpr std::int32_t kMaxReward = 2147483647;

    std::shared_ptr<zel::RewardedAd> rewardedAd;
    Interstitial_Units INT_LevelWin;
    std::string adAndroidInterst;  // from the ads settings when the manager wakes
    std::string adAndroidReward;
    bool isRewardLoading = false;

    static void describe(zel::ClassInfo<AdsManager>& info);
    void onWake() override;
    void onFirstActive() override;

    bool isVideoAdAvailable() const;
    void ShowRewardedAd();
    void CreateAndLoadRewardedAd();
    zel::AdRequest CreateAdRequest() const;

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const zel::AdError& e);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const zel::AdError& e);
    void HandleUserEarnedReward(const zel::AdReward& reward);
    void HandleRewardedAdClosed();

    // The reported amount as coins: truncated toward zero into 0...kMaxReward.
    // Nothing for NaN or a negative amount, the cap for a larger one; each of
    // those is one error line.
    static std::optional<std::int32_t> rewardCoins(double amount);

    zel::Ads* ads() const;

private:
    zel::Routine DelayedLoading();
    zel::Routine DelayedLoadreward();
    zel::Routine DelayedReward(std::int32_t amt);

    // A rewarded ad and what the manager hears of it. Ads replaced while one
    // may still be on screen keep their subscriptions: its events still come.
    struct Watched {
        std::shared_ptr<zel::RewardedAd> ad;
        std::vector<zel::Subscription> subs;
    };
    std::vector<Watched> rewarded_;
    int rewardsPaid = 0;  // run state for scripts: rewards credited by this manager
};
