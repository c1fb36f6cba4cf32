// The close-call "+10" as the player sees it. The message the run screen shows
// and hides (UIControl.messageParent) keeps its own life: how long it stays
// shown decides when the next close call may pay, and its tween preset plays
// the swipe. This behaviour sits on that message and, while it is shown, draws
// the visible "+10" where the eye is (the `popup` group, by the coin counter):
// at full strength within a few frames, popping up past its size and settling,
// drifting towards the counter, and fading over the message's last moments.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class CoinAwardPop final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> popup;  // holds the texts; hidden while the message is
    float popSeconds = 0.16f;         // to full strength and the peak scale
    float settleSeconds = 0.14f;      // from the peak back to the resting scale
    float peakScale = 1.4f;           // over the resting scale
    float shownSeconds = 1.0f;        // how long the message stays shown (its preset)
    float fadeSeconds = 0.25f;        // the fade at the end of that time
    zel::Vec3 drift;                  // moved over the message's life, local units

    static void describe(zel::ClassInfo<CoinAwardPop>& info);
    std::string contentFault() const;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // Scale over the resting scale and alpha, at `age` seconds after showing.
    float scaleAt(float age) const;
    float alphaAt(float age) const;

private:
    void apply();

    float age = 0;
    bool rested_ = false;  // the popup's resting pose has been read
    zel::Vec3 restPosition_, restScale_;
};
