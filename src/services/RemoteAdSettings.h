// The two remote values that tune the interstitial after a run, and their keys.
// They start as the defaults, so the game behaves the same when the remote
// configuration never answers. The analytics set-up overwrites them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"

class RemoteAdSettings final : public zel::Behaviour {
public:
    static inline std::string Ad_Fail_available = "Ads_At_LevelFail";
    static inline std::string Ad_fail_Counter = "Ad_LevelFail_Counter";
    static inline bool isAds_FailEnabled = true;
    static inline std::int32_t adsFailCounter = 1;

    static void describe(zel::ClassInfo<RemoteAdSettings>& info);
};
