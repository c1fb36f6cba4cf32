// Loading the services' settings files over the schema's defaults.
#include "platform/sdk/ServiceSettings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/ContentJson.h"
#include "platform/core/Log.h"

namespace zel {

namespace {

// Selects the check misfit() makes before a value is stored. A row's kind must admit only JSON
// that converts to its member's type, because assign() converts without checking.
enum class Kind { Text, Link, Number, Flag, Status, FileName, Scores, Titles };

// Every key of the file, once. f(section, key, kind, member).
template <class F>
void eachField(ServiceSettings& s, F&& f) {
    // Both the section lookup and the assignment walk these rows, so a new setting needs just one
    // row here. f gets each member by reference with its own type, which is why it has to be a
    // generic callable.
    AdsSettings& a = s.ads;
    f("ads", "appId", Kind::Text, a.appId);
    f("ads", "rewardedUnitId", Kind::Text, a.rewardedUnitId);
    f("ads", "interstitialUnitId", Kind::Text, a.interstitialUnitId);
    f("ads", "targetingKeyword", Kind::Text, a.targetingKeyword);
    f("ads", "initLatency", Kind::Number, a.initLatency);
    f("ads", "loadLatency", Kind::Number, a.loadLatency);
    f("ads", "fill", Kind::Flag, a.fill);
    f("ads", "loadFails", Kind::Flag, a.loadFails);
    f("ads", "showFails", Kind::Flag, a.showFails);
    f("ads", "rewardedSeconds", Kind::Number, a.rewardedSeconds);
    f("ads", "interstitialSeconds", Kind::Number, a.interstitialSeconds);
    f("ads", "rewardedAmount", Kind::Number, a.rewardedAmount);
    f("ads", "rewardType", Kind::Text, a.rewardType);
    GameServicesSettings& g = s.gameServices;
    f("gameServices", "leaderboardId", Kind::Text, g.leaderboardId);
    f("gameServices", "leaderboardTitle", Kind::Text, g.leaderboardTitle);
    f("gameServices", "playerName", Kind::Text, g.playerName);
    f("gameServices", "signInLatency", Kind::Number, g.signInLatency);
    f("gameServices", "signInFails", Kind::Flag, g.signInFails);
    f("gameServices", "reportLatency", Kind::Number, g.reportLatency);
    f("gameServices", "reportFails", Kind::Flag, g.reportFails);
    f("gameServices", "rivals", Kind::Scores, g.rivals);
    f("gameServices", "achievements", Kind::Titles, g.achievements);
    SocialSettings& o = s.social;
    f("social", "shareLink", Kind::Link, o.shareLink);
    f("social", "sharePicture", Kind::Link, o.sharePicture);
    f("social", "userId", Kind::Text, o.userId);
    f("social", "userName", Kind::Text, o.userName);
    f("social", "initLatency", Kind::Number, o.initLatency);
    f("social", "loginLatency", Kind::Number, o.loginLatency);
    f("social", "loginFails", Kind::Flag, o.loginFails);
    f("social", "loginCancelled", Kind::Flag, o.loginCancelled);
    f("social", "graphLatency", Kind::Number, o.graphLatency);
    f("social", "graphFails", Kind::Flag, o.graphFails);
    f("social", "shareFails", Kind::Flag, o.shareFails);
    AnalyticsSettings& n = s.analytics;
    f("analytics", "dependencyStatus", Kind::Status, n.dependencyStatus);
    f("analytics", "checkLatency", Kind::Number, n.checkLatency);
    f("analytics", "remoteValuesFile", Kind::FileName, n.remoteValuesFile);
    f("analytics", "fetchLatency", Kind::Number, n.fetchLatency);
    f("analytics", "fetchFails", Kind::Flag, n.fetchFails);
    f("links", "moreGames", Kind::Link, s.links.moreGames);
}

// Compared exactly, including case. The message in misfit() repeats these names, so the two lists
// must change together.
constexpr const char* kStatuses[] = {"Available",           "UnavailableDisabled",   "UnavailableInvalid",
                                     "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
                                     "UnavailableUpdating", "UnavailableOther"};

bool isHttpLink(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// Why the value does not fit, or empty when it does.
std::string misfit(Kind kind, const nlohmann::json& v) {
    // The returned phrase completes applyKey's "must be ..." message. In each case the JSON type
    // is tested before get(), which would throw on a different type.
    switch (kind) {
        case Kind::Number:
            if (!v.is_number()) return "a number";
            // Zero passes, and whole and fractional numbers are both accepted; -0.5 is refused.
            if (v.get<double>() < 0) return "a number of at least 0";
            return {};
        case Kind::Flag: return v.is_boolean() ? std::string() : "true or false";
        case Kind::Text: return v.is_string() ? std::string() : "a string";
        case Kind::FileName:
            // Joined to the data and content folders: it must stay inside them.
            return v.is_string() && (v.get<std::string>().empty() || isContentName(v.get<std::string>(), true))
                       ? std::string()
                       : "a file name inside the folder (letters, digits, _ - . /, no \"..\")";
        case Kind::Link:
            // Only web links are ever opened; an empty one means "none".
            if (!v.is_string()) return "an http(s) link";
            return v.get<std::string>().empty() || isHttpLink(v.get<std::string>()) ? std::string() : "an http(s) link";
        case Kind::Scores:
            // An empty object passes and means no entries. One bad entry refuses the whole object,
            // and a score written as 1200.0 is bad because JSON reads it as a float.
            if (!v.is_object()) return "an object of names and whole scores of at least 0";
            for (const auto& [name, score] : v.items())
                if (name.empty() || !score.is_number_integer() || score.get<std::int64_t>() < 0)
                    return "an object of names and whole scores of at least 0";
            return {};
        case Kind::Titles:
            // Ids must not be empty, but a title may be.
            if (!v.is_object()) return "an object of ids and titles";
            for (const auto& [id, title] : v.items())
                if (id.empty() || !title.is_string()) return "an object of ids and titles";
            return {};
        case Kind::Status:
            // A value that is not a string skips the loop and gets the same message as an unknown
            // name.
            if (v.is_string())
                for (const char* s : kStatuses)
                    if (v.get<std::string>() == s) return {};
            return "one of Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, "
                   "UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther";
    }
    return {};
}

template <class M>
void assign(M& member, const nlohmann::json& v) {
    // Replaces the member whole: a later file that gives rivals or achievements drops the earlier
    // entries and does not merge with them.
    member = v.get<M>();
}

// Applies one key; false when the schema has no such key.
bool applyKey(ServiceSettings& into, const std::string& section, const std::string& key, const nlohmann::json& v,
              std::string_view source) {
    // Tells whether the key exists, not whether its value was taken. A refused value still returns
    // true, so the caller does not also log the key as unknown.
    bool known = false;
    eachField(into, [&](const char* sec, const char* k, Kind kind, auto& member) {
        // eachField cannot stop early, so once a row has matched the remaining ones fall through
        // here.
        if (known || section != sec || key != k) return;
        known = true;
        if (std::string want = misfit(kind, v); !want.empty()) {
            // The value printed is the one still in force, either the default or what an earlier
            // file set.
            Log::error(std::string(source) + ": " + section + "." + key + " must be " + want + "; kept " +
                       nlohmann::json(member).dump());
            return;
        }
        assign(member, v);
    });
    return known;
}

// The settings are only walked for their section names and not changed; the reference is non-const
// because eachField requires it.
bool knownSection(ServiceSettings& s, const std::string& name) {
    bool known = false;
    eachField(s, [&](const char* sec, const char*, Kind, auto&) { known = known || name == sec; });
    return known;
}

}  // namespace

// False means the text was not usable as an object and into is unchanged. True means it was read,
// even if some sections, keys or values were refused and logged.
bool applyServiceSettings(ServiceSettings& into, std::string_view text, std::string_view source) {
    nlohmann::json doc;
    std::string why;
    if (!parseCappedJson(text, doc, why, true) || !doc.is_object()) {
        Log::error(std::string(source) + ": not a JSON object of settings; its values are ignored");
        return false;
    }
    for (auto& [section, keys] : doc.items()) {
        // A bad section is skipped alone, and the sections after it still apply.
        if (!knownSection(into, section)) {
            Log::error(std::string(source) + ": unknown section \"" + cutForMessage(section) + "\"");
            continue;
        }
        if (!keys.is_object()) {
            Log::error(std::string(source) + ": " + section + " must be an object of settings");
            continue;
        }
        // Keys stand or fall one by one: {"ads": {"fill": 5, "loadLatency": 2}} logs fill and
        // keeps its old value, yet still sets loadLatency to 2.
        for (auto& [key, value] : keys.items())
            if (!applyKey(into, section, key, value, source))
                Log::error(std::string(source) + ": unknown setting " + section + "." + cutForMessage(key));
    }
    return true;
}

// Always returns usable settings, since each failure is logged and leaves the values reached so
// far.
ServiceSettings loadServiceSettings(const std::string& contentDir, const std::string& dataDir) {
    ServiceSettings s;
    auto applyFile = [&](const std::filesystem::path& path, bool required) {
        std::error_code ec;
        // With the error_code a path that cannot be examined gives false instead of throwing. A
        // folder of that name also counts as missing.
        if (!std::filesystem::is_regular_file(path, ec)) {
            if (required) Log::error(path.string() + ": missing; the services run on built-in defaults");
            return;
        }
        std::string text, why;
        if (!readCappedFile(path.string(), kMaxContentBytes, text, why)) {
            Log::error(why + "; its values are ignored");
            return;
        }
        // The result can be ignored, as applyServiceSettings logs its own failures.
        applyServiceSettings(s, text, path.string());
    };
    // The order sets the priority: the data folder's file comes second and overrides only the keys
    // it names. With loadLatency 1 here and 3 there, the result is 3.
    applyFile(std::filesystem::path(contentDir) / "settings.json", true);
    // Without this test an empty dataDir would make the path plain "settings.json", read from the
    // working directory.
    if (!dataDir.empty()) applyFile(std::filesystem::path(dataDir) / "settings.json", false);
    return s;
}

}  // namespace zel
