// The local analytics service and remote configuration. The dependency check
// reports the status the settings name; events, user properties and switches
// of collection are appended to a log file as JSON lines (nothing is logged
// while collection is off). Remote values come from a JSON object in a local
// file named in the settings. The check and the fetch complete on a worker
// thread after their latency, as the real service's tasks do.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"
#include "platform/sdk/ServiceSettings.h"

namespace zel {

class ServiceQueue;

class LocalAnalytics final : public Analytics {
public:
    // logPath: the file events are appended to (empty: none kept).
    LocalAnalytics(const AnalyticsSettings& settings, ServiceQueue& queue, std::string logPath);
    ~LocalAnalytics() override;

    Task<DependencyStatus> checkAndFixDependencies() override;
    std::optional<AnalyticsApp> defaultApp() const override;
    void setCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name, const AnalyticsParams& params) override;
    void setUserProperty(const std::string& name, const std::string& value) override;

    bool collectionEnabled() const;

private:
    void append(const std::string& line);

    AnalyticsSettings settings_;
    ServiceQueue& queue_;
    std::string logPath_;
    mutable std::mutex mutex_;
    std::optional<AnalyticsApp> app_;
    bool collection_ = true;
};

class LocalRemoteConfig final : public RemoteConfig {
public:
    // searchDirs: where to look for the settings' remote values file, in order
    // (the data folder, then the content).
    LocalRemoteConfig(const AnalyticsSettings& settings, ServiceQueue& queue, std::function<bool()> reachable,
                      std::vector<std::string> searchDirs);
    ~LocalRemoteConfig() override;

    void setDefaults(const std::map<std::string, RemoteValue>& defaults) override;
    Task<FetchResult> fetch(double cacheExpirationSeconds) override;
    bool activate() override;
    RemoteValue value(const std::string& key) const override;

private:
    // Runs on the worker: reads the values file into fetched_.
    void readValues(TaskSource<FetchResult>& source);
    std::string valuesPath() const;

    AnalyticsSettings settings_;
    ServiceQueue& queue_;
    std::function<bool()> reachable_;
    std::vector<std::string> searchDirs_;
    mutable std::mutex mutex_;
    std::map<std::string, RemoteValue> defaults_;
    std::map<std::string, RemoteValue> fetched_;
    std::map<std::string, RemoteValue> active_;
    bool fetchPending_ = false;  // fetched values not yet activated
    std::optional<double> lastFetchAt_;
};

}  // namespace zel
