// The interstitial placement: asks the ad manager to load an interstitial when
// a run starts, shows one on request, and carries the game-over flag from the
// scene that ended a run to the next one. Without an ad manager both requests
// do nothing.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class ShowInterstitialScript1 final : public zel::Behaviour {
public:
    static inline zel::Ref<ShowInterstitialScript1> Instance;

    // Both outlive a scene change: set while one scene ends, read when the next starts.
    static inline std::int32_t adFailIncrement = 0;
    static inline bool gameOver = false;

    static void describe(zel::ClassInfo<ShowInterstitialScript1>& info);
    void onFirstActive() override;

    static void LoadInterstitialButtonClicked();
    static void ShowInterstitialButtonClicked();
};
