// The owner of the game's ads. Here: the scene singleton and the flag callers
// wait on while an interstitial is on screen. The ad formats themselves (the
// rewarded ad and the interstitial unit) come with the ads service; until then
// nothing sets adShowned and the placement finds no interstitial to load.
#pragma once

#include "platform/core/Behaviour.h"

class AdsManager final : public zel::Behaviour {
public:
    static inline zel::Ref<AdsManager> Instance;
    static inline bool adShowned = false;  // an interstitial is on screen

    static void describe(zel::ClassInfo<AdsManager>& info);
    void onWake() override;
};
