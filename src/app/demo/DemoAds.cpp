// Demo of the ads service: a load, then a show once loaded, on a key.
#include "app/demo/DemoAds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Services.h"

using namespace zel;

// Keeps a rewarded and an interstitial ad and counts what happens to them. Enabling creates both
// and subscribes to their events. A key press in onFrame marks its ad pending and starts a load,
// and the loaded handler shows the ad if that mark is set.
void DemoAds::describe(ClassInfo<DemoAds>& info) {
    STATE(info, DemoAds, rewards);
    STATE(info, DemoAds, rewardTotal);
    STATE(info, DemoAds, rewardedClosed);
    STATE(info, DemoAds, interstitialsClosed);
    STATE(info, DemoAds, loadFailures);
}

void DemoAds::onEnable() {
    Services* sv = Services::find(world());
    if (!sv) {
        Log::errorOnce("DemoAds.services", "DemoAds: no services in this world");
        return;
    }
    const ServiceSettings& s = sv->settings();
    rewarded_ = sv->ads().createRewardedAd(s.ads.rewardedUnitId);
    interstitial_ = sv->ads().createInterstitialAd(s.ads.interstitialUnitId);
    watch();
}

void DemoAds::watch() {
    subs_.push_back(rewarded_->loaded.subscribe([this] {
        // The mark is spent here, so a loaded event with no key press behind it shows nothing.
        if (rewardedPending_) rewarded_->show();
        rewardedPending_ = false;
    }));
    subs_.push_back(rewarded_->userEarnedReward.subscribe([this](const AdReward& r) {
        // Rewards of 10 and 5 give rewards 2 and rewardTotal 15.
        ++rewards;
        rewardTotal += r.amount;
    }));
    subs_.push_back(rewarded_->closed.subscribe([this] { ++rewardedClosed; }));
    subs_.push_back(rewarded_->failedToLoad.subscribe([this](const AdError&) { ++loadFailures; }));
    subs_.push_back(interstitial_->loaded.subscribe([this] {
        if (interstitialPending_) interstitial_->show();
        interstitialPending_ = false;
    }));
    subs_.push_back(interstitial_->closed.subscribe([this] { ++interstitialsClosed; }));
    subs_.push_back(interstitial_->failedToLoad.subscribe([this](const AdError&) { ++loadFailures; }));
}

// Each enable subscribes afresh, so without this the list would grow with every disable and
// enable.
void DemoAds::onDisable() { subs_.clear(); }

void DemoAds::onFrame() {
    Services* sv = Services::find(world());
    // interstitial_ is assigned right after rewarded_, so this one test covers both.
    if (!rewarded_ || !sv) return;
    Input& in = Input::of(world());
    AdRequest req{{sv->settings().ads.targetingKeyword}};
    if (in.keyWentDown("R")) {
        // Set before the load, so a loaded event raised inside that call would already find it.
        rewardedPending_ = true;
        rewarded_->load(req);
    }
    if (in.keyWentDown("I")) {
        interstitialPending_ = true;
        interstitial_->load(req);
    }
}
