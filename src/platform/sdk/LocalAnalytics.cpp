// Local analytics (a JSON-lines log) and remote configuration (a local file).
#include "platform/sdk/LocalAnalytics.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/ContentJson.h"
#include "platform/sdk/ServiceQueue.h"

namespace zel {

namespace {
// Writes analytics records as lines of JSON and serves configuration values through a
// fetch-then-activate cycle. Both services hand their slow work to the shared queue and answer
// through a task completed inside ServiceQueue::onWorker, while a mutex guards the app, the
// collection switch and the value maps. Fetched values wait in a map of their own until activate()
// copies them to the active one, and lookups fall back from there to the defaults.
constexpr std::pair<DependencyStatus, const char*> kStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

// A JSON value as the remote service would send it: as text.
std::string remoteText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
}  // namespace

const char* dependencyStatusName(DependencyStatus s) {
    for (auto& [status, name] : kStatusNames)
        if (status == s) return name;
    // Reached for a value outside the table, so the caller still gets printable text instead of
    // null.
    return "UnavailableOther";
}

// The match is exact and case-sensitive: "Available" is found, "available" gives nullopt.
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name) {
    for (auto& [status, n] : kStatusNames)
        if (name == n) return status;
    return std::nullopt;
}

// --- values --------------------------------------------------------------------

RemoteValue::RemoteValue(bool v) : text_(v ? "true" : "false"), source_(RemoteValueSource::Default) {}
RemoteValue::RemoteValue(int v) : text_(std::to_string(v)), source_(RemoteValueSource::Default) {}
// The JSON writer gives the shortest text that reads back to the same double, where std::to_string
// would cut 0.0000001 to "0.000000". NaN and infinity become "null", which doubleValue() reads as
// 0.
RemoteValue::RemoteValue(double v) : text_(nlohmann::json(v).dump()), source_(RemoteValueSource::Default) {}
RemoteValue::RemoteValue(std::string text, RemoteValueSource source) : text_(std::move(text)), source_(source) {}

// Works on a lower-cased copy, so "TRUE" and "On" count as true. Text outside the list is false,
// including "2" and the empty string.
bool RemoteValue::boolValue() const {
    std::string t = text_;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

double RemoteValue::doubleValue() const {
    if (text_.empty()) return 0;
    char* end = nullptr;
    double d = std::strtod(text_.c_str(), &end);
    return end && *end == '\0' ? d : 0;
}

RemoteValue RemoteValue::withSource(RemoteValueSource s) const {
    RemoteValue v = *this;
    v.source_ = s;
    return v;
}

// --- analytics -----------------------------------------------------------------

LocalAnalytics::LocalAnalytics(const AnalyticsSettings& settings, ServiceQueue& queue, std::string logPath)
    : settings_(settings), queue_(queue), logPath_(std::move(logPath)) {}

LocalAnalytics::~LocalAnalytics() = default;

Task<DependencyStatus> LocalAnalytics::checkAndFixDependencies() {
    TaskSource<DependencyStatus> source(queue_.post());
    // The settings loader has vetted the name; an unknown one reads as "other".
    DependencyStatus status =
        dependencyStatusFromName(settings_.dependencyStatus).value_or(DependencyStatus::UnavailableOther);
    // The task captures this, so the service must still exist when the queue runs it.
    queue_.work(settings_.checkLatency, [this, source, status]() mutable {
        ServiceQueue::onWorker([&] {
            // The app is set before the task completes, so a continuation that sees Available also
            // finds defaultApp() filled. The lock ends with this block and is not held while the
            // task completes.
            if (status == DependencyStatus::Available) {
                std::lock_guard lock(mutex_);
                app_ = AnalyticsApp{"default"};
            }
            source.complete(status);
        });
    });
    return source.task();
}

std::optional<AnalyticsApp> LocalAnalytics::defaultApp() const {
    std::lock_guard lock(mutex_);
    return app_;
}

bool LocalAnalytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}

// The switch itself is logged in both directions, so the log also shows where collection was
// turned off.
void LocalAnalytics::setCollectionEnabled(bool enabled) {
    {
        // The inner scope releases the mutex before append() locks it again; std::mutex is not
        // recursive, so holding it across the call would deadlock.
        std::lock_guard lock(mutex_);
        collection_ = enabled;
    }
    append(nlohmann::json{{"collectionEnabled", enabled}}.dump());
}

void LocalAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    // Starting from an object makes an event without parameters log "params":{} instead of null.
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [k, v] : params) p[k] = v;
    if (collectionEnabled()) append(nlohmann::json{{"event", name}, {"params", p}}.dump());
}

void LocalAnalytics::setUserProperty(const std::string& name, const std::string& value) {
    if (collectionEnabled()) append(nlohmann::json{{"userProperty", name}, {"value", value}}.dump());
}

// Callers must not hold mutex_, which is taken here so that lines from several threads do not mix.
// The stream is opened and closed for each line, so a line is handed to the system before the lock
// is released.
void LocalAnalytics::append(const std::string& line) {
    if (logPath_.empty()) return;
    std::lock_guard lock(mutex_);
    std::ofstream(logPath_, std::ios::app) << line << "\n";
}

// --- remote configuration ----------------------------------------------------------

LocalRemoteConfig::LocalRemoteConfig(const AnalyticsSettings& settings, ServiceQueue& queue,
                                     std::function<bool()> reachable, std::vector<std::string> searchDirs)
    : settings_(settings), queue_(queue), reachable_(std::move(reachable)), searchDirs_(std::move(searchDirs)) {
    // Calling an empty std::function throws, so a missing check is replaced by one that reports a
    // network.
    if (!reachable_) reachable_ = [] { return true; };
}

LocalRemoteConfig::~LocalRemoteConfig() = default;

// Replaces the earlier defaults instead of merging with them, and marks each value as Default
// whatever source it came with.
void LocalRemoteConfig::setDefaults(const std::map<std::string, RemoteValue>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_.clear();
    for (const auto& [k, v] : defaults) defaults_[k] = v.withSource(RemoteValueSource::Default);
}

Task<FetchResult> LocalRemoteConfig::fetch(double cacheExpirationSeconds) {
    TaskSource<FetchResult> source(queue_.post());
    queue_.work(settings_.fetchLatency, [this, source, cacheExpirationSeconds]() mutable {
        // Between frames on the main thread: the network and the cache are
        // judged here; the answer comes from the worker.
        const double now = queue_.now();
        // With an expiry of 60 and a last fetch at 100, a fetch at 130 is cached (30 < 60) and one
        // at 160 reads the file again. An expiry of 0 or less always reads again.
        const bool cached = cacheExpirationSeconds > 0 && lastFetchAt_ && now - *lastFetchAt_ < cacheExpirationSeconds;
        std::string refused;
        if (!cached && !reachable_()) refused = "Remote configuration: no network connection";
        else if (!cached && settings_.fetchFails) refused = "Remote configuration: the fetch failed";
        // The callable uses locals by reference and the task's fault is tested right after it, so
        // this relies on onWorker returning after the callable has finished.
        ServiceQueue::onWorker([&] {
            if (cached) source.complete({true, 0});
            else if (!refused.empty()) source.fail(refused);
            else readValues(source);
        });
        // Only a fetch that really read the values starts the cache period; after a failure the
        // next call tries again at once.
        if (!cached && refused.empty() && !source.task().faulted()) lastFetchAt_ = now;
    });
    return source.task();
}

// The first folder holding the file wins, so a copy in an earlier folder hides later ones. The
// error_code overload makes an unreadable folder count as a miss instead of throwing.
std::string LocalRemoteConfig::valuesPath() const {
    if (!isContentName(settings_.remoteValuesFile, true)) return {};  // a name inside the folders only
    for (const auto& dir : searchDirs_) {
        std::filesystem::path p = std::filesystem::path(dir) / settings_.remoteValuesFile;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// Completes or fails the source on every path. A failure returns before fetched_ is touched, so
// values from an earlier fetch stay available to activate().
void LocalRemoteConfig::readValues(TaskSource<FetchResult>& source) {
    if (settings_.remoteValuesFile.empty()) {
        source.fail("Remote configuration: no remote values file is configured");
        return;
    }
    std::string path = valuesPath();
    if (path.empty()) {
        source.fail("Remote configuration: " + settings_.remoteValuesFile + " not found");
        return;
    }
    nlohmann::json doc;
    std::string why;
    if (!readJsonFile(path, doc, why) || !doc.is_object()) {
        source.fail("Remote configuration: " + path + " is not a JSON object of values");
        return;
    }
    std::map<std::string, RemoteValue> values;
    // Strings lose their quotes and other values keep their JSON form: "fast" is stored as fast,
    // 2.5 as 2.5 and true as true.
    for (auto& [k, v] : doc.items()) values[k] = RemoteValue(remoteText(v), RemoteValueSource::Remote);
    // Counted before the move, after which the map's size is no longer specified.
    const std::size_t n = values.size();
    {
        std::lock_guard lock(mutex_);
        fetched_ = std::move(values);
        fetchPending_ = true;
    }
    source.complete({false, n});
}

// Returns true once per successful fetch. A second call, or one after a cached fetch that read
// nothing new, returns false and leaves the active values alone.
bool LocalRemoteConfig::activate() {
    std::lock_guard lock(mutex_);
    if (!fetchPending_) return false;
    active_ = fetched_;
    fetchPending_ = false;
    return true;
}

// An unknown key gives an empty Static value, which reads as false and 0.
RemoteValue LocalRemoteConfig::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return RemoteValue(std::string(), RemoteValueSource::Static);
}

}  // namespace zel
