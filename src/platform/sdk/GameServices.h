// The game-services platform as the game reaches it through its local user:
// sign-in (silent or interactive, success as a bool), the signed-in query, the
// platform's achievements and leaderboard screens, and reports of a score to a
// leaderboard and of achievement progress. Completions arrive on the main
// thread at step 1 of a frame; the signed-in state changes when the sign-in
// completion is delivered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zel {

enum class SignInMode { Silent, Interactive };

class GameServices {
public:
    virtual ~GameServices() = default;
    virtual bool isSignedIn() const = 0;
    virtual std::string playerName() const = 0;
    virtual void signIn(SignInMode mode, std::function<void(bool success)> done) = 0;
    // Full-screen screens of the platform; they stop the World while up.
    virtual void showAchievements() = 0;
    virtual void showLeaderboard() = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    // percent: 0 to 100; 100 unlocks.
    virtual void reportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> done) = 0;
};

}  // namespace zel
