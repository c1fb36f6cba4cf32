// The interstitial placement: asks the ad manager to load an interstitial when
// a run starts, requests a show after the configured number of run endings,
// and carries the game-over flag and the count from the scene that ended a
// run to the next one. Both are process-wide: they are read and written
// whether or not this scene's placement has become active yet (the run
// controller reads them when it is enabled, before any first-active).
// Without an ad manager every request does nothing.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class ShowInterstitialScript1 final : public zel::Behaviour {
public:
    static inline zel::Ref<ShowInterstitialScript1> Instance;

    // Both outlive a scene change: set while one scene ends, read when the next starts.
    static inline std::int32_t adFailIncrement = 0;
    static inline bool gameOver = false;

    // How long the ad routine waits behind its cover, in frames the World
    // runs, for an interstitial that never reports closing. While an ad is on
    // screen the World does not run, so these frames pass only after it went.
    static constexpr int kLostAdFrames = 300;

    static void describe(zel::ClassInfo<ShowInterstitialScript1>& info);
    void onFirstActive() override;

    static void LoadInterstitialButtonClicked();
    static void ShowInterstitialButtonClicked();

    // The ad routine (ShowAD) of the run and menu controllers, in three steps.
    // Step 1: a run ending is counted; true when an interstitial was asked for
    // and the cover goes up.
    static bool countRunEnding();
    // Step 2, once a frame: true while the routine keeps waiting. After
    // kLostAdFrames frames an ad still marked on screen is taken as lost:
    // the flag is cleared with one error line.
    static bool waitingForAd(int framesWaited);
    // Step 3: the run ending is consumed.
    static void finishRunEnding() { gameOver = false; }
};
