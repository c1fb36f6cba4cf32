// Analytics set-up and the remote values of the interstitial.
#include "services/GameAnalytics.h"

#include <cmath>
#include <limits>

#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"
#include "services/RemoteAdSettings.h"

using namespace zel;

namespace {
// Start-up runs as a chain: the dependency check, then remote defaults and a fetch, and finally
// the fetched values copied into RemoteAdSettings for the interstitial. A failed check still sets
// up remote configuration and collection, but it leaves isChecked false, so TrackData and
// AdFrequency stay silent. Those two drop a report made too early instead of queueing it. Each
// step looks the services up again from the world and ends quietly when there are none.
constexpr std::int32_t kDefaultCounter = 1;
constexpr bool kDefaultEnabled = true;
}  // namespace

void GameAnalytics::describe(ClassInfo<GameAnalytics>& info) { STATIC(info, GameAnalytics, isChecked); }

void GameAnalytics::onFirstActive() { InitializeFirebaseAndStart(); }

void GameAnalytics::TrackData(World& world, const std::string& menu) {
    Services* sv = Services::find(world);
    if (!isChecked || !sv) return;
    sv->analytics().logEvent("OpenScreen", {{"MenuName", menu}});
}

void GameAnalytics::AdFrequency(World& world, std::int32_t value) {
    Services* sv = Services::find(world);
    if (!isChecked || !sv) return;
    sv->analytics().setUserProperty("Ad_Frequency", std::to_string(value));
}

void GameAnalytics::InitializeFirebaseAndStart() {
    Services* sv = Services::find(world());
    if (!sv) {
        Log::errorOnce("GameAnalytics.services", "GameAnalytics: no analytics service in this world");
        return;
    }
    World* w = &world();
    sv->analytics().checkAndFixDependencies().then([w](const Task<DependencyStatus>& t) {
        Services* services = Services::find(*w);
        // A faulted task counts as UnavailableOther, so result() is read only from a task that
        // completed.
        const DependencyStatus status = t.faulted() ? DependencyStatus::UnavailableOther : t.result();
        if (status != DependencyStatus::Available || !services) {
            Log::error(std::string("Could not resolve all Firebase dependencies: ") + dependencyStatusName(status));
            InitializeFirebaseComponents(*w);
            return;
        }
        app = services->analytics().defaultApp();
        InitializeFirebaseComponents(*w);
        // Set last, so reports open only after collection has been switched on and the level
        // property written.
        isChecked = true;
    });
}

void GameAnalytics::InitializeFirebaseComponents(World& world) {
    World* w = &world;
    // The fetch result is ignored: StartGame runs after a failed fetch too and reads whatever
    // values the configuration then holds.
    InitializeRemoteConfig(world).then([w](const Task<FetchResult>&) { StartGame(*w); });
    InitializeAnalytics(world);
}

Task<FetchResult> GameAnalytics::InitializeRemoteConfig(World& world) {
    Services* sv = Services::find(world);
    if (!sv) return {};
    // The same values RemoteAdSettings starts with, true and 1; change both places together.
    sv->remoteConfig().setDefaults({{RemoteAdSettings::Ad_Fail_available, RemoteValue(kDefaultEnabled)},
                                    {RemoteAdSettings::Ad_fail_Counter, RemoteValue(kDefaultCounter)}});
    return sv->remoteConfig().fetch(0);
}

void GameAnalytics::InitializeAnalytics(World& world) {
    Services* sv = Services::find(world);
    if (!sv) return;
    sv->analytics().setCollectionEnabled(true);
    sv->analytics().setUserProperty("Current_Level", std::to_string(SavedKeys::CurrentUnlockedLevel.get()));
}

void GameAnalytics::StartGame(World& world) {
    Services* sv = Services::find(world);
    if (!sv) return;
    RemoteConfig& rc = sv->remoteConfig();
    // Activation comes before the reads, because Firebase serves fetched values only once they are
    // activated.
    rc.activate();
    RemoteAdSettings::isAds_FailEnabled = rc.value(RemoteAdSettings::Ad_Fail_available).boolValue();
    const std::optional<std::int32_t> counter =
        counterFromRemote(rc.value(RemoteAdSettings::Ad_fail_Counter).doubleValue());
    RemoteAdSettings::adsFailCounter = counter.value_or(kDefaultCounter);
}

// A counter of 0 or below is kept: every run ending then requests an ad.
std::optional<std::int32_t> GameAnalytics::counterFromRemote(double value) {
    // Truncating before the range test lets 2147483647.9 pass as 2147483647, while 2.9 gives 2 and
    // -0.5 gives 0. NaN and infinity survive trunc and fail isfinite. 3000000000 is refused, and
    // StartGame then uses 1. The cast below is defined only for values inside these bounds.
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        Log::error("GameAnalytics: the remote \"" + RemoteAdSettings::Ad_fail_Counter + "\" " + std::to_string(value) +
                   " is not a count of run endings; the default " + std::to_string(kDefaultCounter) + " is kept");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}
