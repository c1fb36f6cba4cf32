// The analytics and remote-configuration set-up, run when the object first
// becomes active: the service's dependency check, then the remote defaults and
// a fetch whose values tune the interstitial after runs (RemoteAdSettings),
// and analytics collection with the level property. Reports (screens, the
// interstitial count) wait for a successful check, for the whole process.
// The service completes its tasks on a worker thread; every continuation
// below is posted to the main thread (Task::then), so the statics and the
// store are touched only there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Task.h"

namespace zel {
class World;
}

class GameAnalytics final : public zel::Behaviour {
public:
    // Set once a dependency check succeeded; never cleared.
    static inline bool isChecked = false;
    static inline std::optional<zel::AnalyticsApp> app;

    static void describe(zel::ClassInfo<GameAnalytics>& info);
    void onFirstActive() override;

    // "OpenScreen" with "MenuName" = menu, once checked.
    static void TrackData(zel::World& world, const std::string& menu);
    // The user property "Ad_Frequency", once checked.
    static void AdFrequency(zel::World& world, std::int32_t value);

    void InitializeFirebaseAndStart();
    // The steps below take the world, not the behaviour: the set-up finishes
    // even when the scene that started it has gone.
    static void InitializeFirebaseComponents(zel::World& world);
    static zel::Task<zel::FetchResult> InitializeRemoteConfig(zel::World& world);
    static void InitializeAnalytics(zel::World& world);
    static void StartGame(zel::World& world);
    // The remote counter as run endings per interstitial: the double reading
    // truncated toward zero; a value that is not finite or does not fit a
    // 32-bit int is refused (nullopt, one error line) and the default stays.
    static std::optional<std::int32_t> counterFromRemote(double value);
};
