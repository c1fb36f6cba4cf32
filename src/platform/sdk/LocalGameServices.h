// The local game-services platform: one local player, a leaderboard and an
// achievement list kept in an SQLite file in the data folder. An interactive
// sign-in needs the network and records the player's consent in the file; a
// silent one succeeds only once that consent exists. Reports need a signed-in
// player; they are stored at once (offline too, as the platform would sync
// them later) and completed after the latency. A damaged file is moved aside
// (FILE.damaged-N, never overwritten: moveDamagedAside), logged once, and a
// fresh one started. A file that cannot be written now (a
// full disk, a read-only file or folder) is kept as it is: what is reported is
// held in memory, one line says so, and each later report tries to write it
// all again. The leaderboard screen ranks the player's best among the
// settings' rivals; the achievements screen lists the settings' achievements.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/GameServices.h"
#include "platform/sdk/ServiceSettings.h"

namespace zel {

class Overlays;
class ServiceQueue;

class LocalGameServices final : public GameServices {
public:
    LocalGameServices(const GameServicesSettings& settings, ServiceQueue& queue, Overlays& overlays,
                      std::function<bool()> reachable, std::string databasePath);
    ~LocalGameServices() override;

    bool isSignedIn() const override { return signedIn_; }
    std::string playerName() const override;
    void signIn(SignInMode mode, std::function<void(bool)> done) override;
    void showAchievements() override;
    void showLeaderboard() override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void reportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;

    // What the local store holds.
    std::vector<std::int64_t> topScores(const std::string& leaderboardId, int limit) const;
    std::optional<double> achievementProgress(const std::string& achievementId) const;
    bool consentStored() const;
    // Every report so far is in the file.
    bool saved() const;

private:
    struct Store;
    void finish(std::function<void(bool)> done, bool success, double latency);
    std::map<std::string, double> allProgress() const;
    std::vector<std::string> achievementLines() const;
    std::vector<std::string> leaderboardLines() const;

    GameServicesSettings settings_;
    ServiceQueue& queue_;
    Overlays& overlays_;
    std::function<bool()> reachable_;
    std::unique_ptr<Store> store_;
    bool signedIn_ = false;
};

}  // namespace zel
