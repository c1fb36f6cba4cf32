// Demo of the outside services: R loads and shows a rewarded ad, I an
// interstitial, through the local ads backend; counts what came back.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace zel {
class RewardedAd;
class InterstitialAd;
}  // namespace zel

class DemoAds final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<DemoAds>& info);
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    void watch();
    std::shared_ptr<zel::RewardedAd> rewarded_;
    std::shared_ptr<zel::InterstitialAd> interstitial_;
    std::vector<zel::Subscription> subs_;
    bool rewardedPending_ = false, interstitialPending_ = false;
    int rewards = 0;
    double rewardTotal = 0;
    int rewardedClosed = 0;
    int interstitialsClosed = 0;
    int loadFailures = 0;
};
