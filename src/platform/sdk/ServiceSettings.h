// Settings of the outside services: ad units, targeting keyword, leaderboard,
// shared link and picture, more-games link, and the local backends' latencies,
// fill and failure switches and reported reward. The values live in
// content/settings.json, overridden key by key by a settings.json in the data
// folder. The members below are the file's schema: their initial values are the
// built-in defaults a key takes when no file gives it (neutral: empty ids and
// links, nothing fails, no reward), never the game's real settings.
//
// A file that does not parse, or is not an object, is one error line and adds
// nothing. A key of the wrong type, a link that is not http(s), or an unknown
// key is one error line naming it; the key keeps the value below it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zel {

struct AdsSettings {
    std::string appId;
    std::string rewardedUnitId;
    std::string interstitialUnitId;
    std::string targetingKeyword;
    double initLatency = 0.5;
    double loadLatency = 1.0;
    bool fill = true;                // false: every load fails with "no fill"
    bool loadFails = false;          // every load fails with an internal error
    bool showFails = false;          // every show fails
    double rewardedSeconds = 5;      // a rewarded ad's countdown; the reward comes when it runs out
    double interstitialSeconds = 3;  // an interstitial's countdown
    double rewardedAmount = 0;       // what the ad network reports as earned
    std::string rewardType;
};

struct GameServicesSettings {
    std::string leaderboardId;
    std::string leaderboardTitle;
    std::string playerName;
    double signInLatency = 0.5;
    bool signInFails = false;
    double reportLatency = 0.3;
    bool reportFails = false;
    // The platform's other players on the leaderboard: name -> best score.
    std::map<std::string, std::int64_t> rivals;
    // The game's achievements as the platform lists them: id -> title.
    std::map<std::string, std::string> achievements;
};

struct SocialSettings {
    std::string shareLink;     // the game's store page
    std::string sharePicture;  // address of the picture shown with the shared link
    std::string userId;        // the account the local network logs in as
    std::string userName;
    double initLatency = 0.3;
    double loginLatency = 0.5;
    bool loginFails = false;
    bool loginCancelled = false;
    double graphLatency = 0.3;
    bool graphFails = false;
    bool shareFails = false;
};

struct AnalyticsSettings {
    std::string dependencyStatus = "Available";  // what the dependency check reports
    double checkLatency = 0.2;
    std::string remoteValuesFile;  // JSON object of remote values: data folder first, then content
    double fetchLatency = 0.5;
    bool fetchFails = false;
};

struct LinkSettings {
    std::string moreGames;
};

struct ServiceSettings {
    AdsSettings ads;
    GameServicesSettings gameServices;
    SocialSettings social;
    AnalyticsSettings analytics;
    LinkSettings links;
};

// contentDir/settings.json, then dataDir/settings.json over it (either may be
// missing; an empty dataDir skips the override).
ServiceSettings loadServiceSettings(const std::string& contentDir, const std::string& dataDir);
// Applies one file's text over `into`; `source` names it in error lines.
// False when the text is not a JSON object (nothing applied).
bool applyServiceSettings(ServiceSettings& into, std::string_view text, std::string_view source);

}  // namespace zel
