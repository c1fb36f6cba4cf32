// The analytics service and its remote configuration, as the game sets them up:
// a dependency check that completes with a status, then events with string
// parameters, user properties and a collection switch; remote defaults, a fetch
// with a cache expiration that completes as a task, activation, and values read
// as bool or double. The tasks may complete on a worker thread; their
// continuations (Task::then) always run on the main thread. Every call here is
// safe from any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/Task.h"

namespace zel {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus s);
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name);

// The service's default application object.
struct AnalyticsApp {
    std::string name;
};

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual Task<DependencyStatus> checkAndFixDependencies() = 0;
    // Set once a check has found everything available.
    virtual std::optional<AnalyticsApp> defaultApp() const = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
};

enum class RemoteValueSource { Static, Default, Remote };

// A remote value is text; its readings follow the service's rules.
class RemoteValue {
public:
    RemoteValue() = default;
    RemoteValue(bool v);
    RemoteValue(int v);
    RemoteValue(double v);
    RemoteValue(std::string text, RemoteValueSource source = RemoteValueSource::Default);
    RemoteValue(const char* text) : RemoteValue(std::string(text)) {}

    // "1", "true", "t", "yes", "y", "on" (any case) read as true; anything else false.
    bool boolValue() const;
    // The text as a number; 0 when it is not one.
    double doubleValue() const;
    const std::string& stringValue() const { return text_; }
    RemoteValueSource source() const { return source_; }
    RemoteValue withSource(RemoteValueSource s) const;

private:
    std::string text_;
    RemoteValueSource source_ = RemoteValueSource::Static;
};

struct FetchResult {
    bool fromCache = false;  // a fetch younger than the cache expiration answered
    std::size_t values = 0;  // how many values the fetch brought
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual void setDefaults(const std::map<std::string, RemoteValue>& defaults) = 0;
    // Faulted when nothing could be fetched (no network, a failure, no values file).
    virtual Task<FetchResult> fetch(double cacheExpirationSeconds) = 0;
    // What the last fetch brought becomes current; false when there was nothing new.
    virtual bool activate() = 0;
    // The current value, else the default, else an empty static value.
    virtual RemoteValue value(const std::string& key) const = 0;
};

}  // namespace zel
