// The local ad network: loads answer after the configured latency (or fail by
// the settings' fill and failure switches, an empty ad unit or no network),
// and a shown ad is a full-screen overlay with a countdown and a Close button.
// A rewarded ad earns its reward when the countdown runs out; closing it before
// earns nothing. The handles it makes must not outlive it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Ads.h"
#include "platform/sdk/ServiceSettings.h"

namespace zel {

class Overlays;
class ServiceQueue;

class LocalAds final : public Ads {
public:
    struct Request {
        std::string format;  // "rewarded" or "interstitial"
        std::string adUnitId;
        std::vector<std::string> keywords;
    };

    LocalAds(const AdsSettings& settings, ServiceQueue& queue, Overlays& overlays, std::function<bool()> reachable);
    ~LocalAds() override;

    void initialize(std::function<void(const AdsInitStatus&)> done) override;
    void setAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;

    // What the network was asked for, in order.
    const std::vector<Request>& requests() const { return requests_; }
    bool initialized() const { return initialized_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }

    // Used by the ad handles.
    const AdsSettings& settings() const { return settings_; }
    ServiceQueue& queue() { return queue_; }
    Overlays& overlays() { return overlays_; }
    bool reachable() const { return reachable_(); }
    void record(Request r) { requests_.push_back(std::move(r)); }

private:
    AdsSettings settings_;
    ServiceQueue& queue_;
    Overlays& overlays_;
    std::function<bool()> reachable_;
    std::vector<Request> requests_;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
};

}  // namespace zel
