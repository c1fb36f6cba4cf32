// The outside services of a running game, one of each, as a World module:
// game code reaches them with Services::find(world). They are the local
// backends, set up from the settings (content/settings.json under the data
// folder's settings.json) and answering through one service queue.
//
// frame() is the main loop's frame: service time and the overlays run in real
// time every frame; the World ticks only while no full-screen overlay is up,
// and the first frame after one closes runs with its dt capped. Whatever the
// services or overlays queued meanwhile reaches the game at that frame's step 1.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/WorldModule.h"
#include "platform/sdk/ServiceQueue.h"
#include "platform/sdk/ServiceSettings.h"

namespace zel {

class World;
class Overlays;
class Ads;
class GameServices;
class Social;
class Analytics;
class RemoteConfig;
class LocalAds;
class LocalGameServices;
class LocalSocial;
class LocalAnalytics;
class LocalRemoteConfig;

// The main loop's frame around any overlays and service queue (Services::frame
// uses it with its own): true when the World ticked.
bool runServiceFrame(World& world, Overlays& overlays, ServiceQueue& queue, double realDt);

class Services final : public WorldModule {
public:
    static constexpr const char* kGameServicesFile = "game_services.db";
    static constexpr const char* kAnalyticsLogFile = "analytics.log";

    struct Options {
        std::string contentDir;           // holds settings.json and the default remote values
        std::string dataDir;              // the game's data folder: overrides and the services' files
        std::function<bool()> reachable;  // network reachability; empty: always reachable
    };

    Services(World& world, Overlays& overlays, Options options);
    ~Services() override;

    // The world's services, or null: they are optional (switched off for tests
    // of the services themselves, which build their own).
    static Services* find(World& world);

    const ServiceSettings& settings() const { return settings_; }
    Ads& ads();
    GameServices& gameServices();
    Social& social();
    Analytics& analytics();
    RemoteConfig& remoteConfig();
    ServiceQueue& queue() { return queue_; }
    Overlays& overlays() { return overlays_; }

    // One frame of the main loop; true when the World ticked.
    bool frame(double realDt);

private:
    World& world_;
    Overlays& overlays_;
    ServiceSettings settings_;
    ServiceQueue queue_;
    std::unique_ptr<LocalAds> ads_;
    std::unique_ptr<LocalGameServices> gameServices_;
    std::unique_ptr<LocalSocial> social_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
};

}  // namespace zel
