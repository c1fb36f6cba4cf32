// The mobile ads service as the game uses it: initialise once, then a rewarded
// ad and an interstitial ad, each a handle made for an ad unit, loaded with a
// request and shown full-screen. Everything is asynchronous; every event is
// raised on the main thread at step 1 of a frame, and an ad's state (isLoaded)
// changes when its event is raised. The service keeps a handle alive while its
// ad is on screen, so a dropped handle still raises its remaining events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace zel {

// What every load carries (the game sends its targeting keyword and nothing else).
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;  // 0 internal, 1 invalid request, 2 network, 3 no fill, 4 not ready
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdAdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

struct AdsInitStatus {
    std::vector<AdAdapterStatus> adapters;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    Event<> loaded;
    Event<const AdError&> failedToLoad;
    Event<> opening;
    Event<const AdError&> failedToShow;
    Event<const AdReward&> userEarnedReward;
    Event<> closed;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual const std::string& adUnitId() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    Event<> loaded;
    Event<const AdError&> failedToLoad;
    Event<> opening;
    Event<const AdError&> failedToShow;
    Event<> closed;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Frees the ad: nothing more is raised, later loads and shows do nothing.
    virtual void destroy() = 0;
    virtual const std::string& adUnitId() const = 0;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void initialize(std::function<void(const AdsInitStatus&)> done) = 0;
    // Pauses the app while an ad covers it in the background (takes effect on iOS only).
    virtual void setAppPauseOnBackground(bool pause) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
};

}  // namespace zel
