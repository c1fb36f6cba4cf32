// Setting up the local backends and the main loop's frame around them.
#include "platform/sdk/Services.h"

#include <filesystem>

#include "platform/core/World.h"
#include "platform/device/Overlays.h"
#include "platform/sdk/LocalAds.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalSocial.h"

namespace zel {

namespace {
// Builds the local backends on one shared queue and one loaded settings object, and runs the frame
// that moves them and the World forward. Backends queue their answers, the queue posts them to the
// World, and the World's tick delivers them. Without a data folder, file paths stay empty instead
// of pointing into the working directory.
std::string inData(const std::string& dataDir, const char* name) {
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / name).string();
}
}  // namespace

// The backends are handed queue_ by reference, so it must stay declared before them: it is then
// built first and destroyed last.
Services::Services(World& world, Overlays& overlays, Options o)
    : world_(world),
      overlays_(overlays),
      settings_(loadServiceSettings(o.contentDir, o.dataDir)),
      queue_([&world](std::function<void()> fn) { world.post(std::move(fn)); }) {
    // Must precede the backends, which are given this function; calling an empty std::function
    // throws.
    if (!o.reachable) o.reachable = [] { return true; };
    std::string db = o.dataDir.empty() ? ":memory:" : inData(o.dataDir, kGameServicesFile);
    ads_ = std::make_unique<LocalAds>(settings_.ads, queue_, overlays_, o.reachable);
    gameServices_ = std::make_unique<LocalGameServices>(settings_.gameServices, queue_, overlays_, o.reachable, db);
    social_ = std::make_unique<LocalSocial>(settings_.social, queue_, overlays_, o.reachable, o.dataDir);
    analytics_ = std::make_unique<LocalAnalytics>(settings_.analytics, queue_, inData(o.dataDir, kAnalyticsLogFile));
    std::vector<std::string> valueDirs;
    if (!o.dataDir.empty()) valueDirs.push_back(o.dataDir);
    valueDirs.push_back(o.contentDir);
    remoteConfig_ = std::make_unique<LocalRemoteConfig>(settings_.analytics, queue_, o.reachable, valueDirs);
}

Services::~Services() = default;

Services* Services::find(World& world) { return world.findModule<Services>(); }

Ads& Services::ads() { return *ads_; }
GameServices& Services::gameServices() { return *gameServices_; }
Social& Services::social() { return *social_; }
Analytics& Services::analytics() { return *analytics_; }
RemoteConfig& Services::remoteConfig() { return *remoteConfig_; }

bool runServiceFrame(World& world, Overlays& overlays, ServiceQueue& queue, double realDt) {
    overlays.update(realDt);
    // Runs before the tick so that an answer falling due now can reach the game in this same
    // frame.
    queue.update(realDt);
    if (overlays.haltsWorld()) return false;
    // The cap has to be set before tick, or the first frame after an overlay would run with its
    // full dt.
    if (overlays.takeResumed()) world.capNextFrame();
    world.tick(realDt);
    return true;
}

bool Services::frame(double realDt) { return runServiceFrame(world_, overlays_, queue_, realDt); }

}  // namespace zel
