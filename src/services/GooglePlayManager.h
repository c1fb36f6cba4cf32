// The game-services link: signs the local player in (silently at every start
// once an interactive sign-in has worked), opens the platform's leaderboard
// and achievements screens, and reports the best distance and unlocks. The
// first manager stays across scene changes as Instance; a later one is kept
// too but never replaces it. Scenes call it through GooglePlayButton.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class GameServices;
}

class GooglePlayManager final : public zel::Behaviour {
public:
    static inline zel::Ref<GooglePlayManager> Instance;

    static void describe(zel::ClassInfo<GooglePlayManager>& info);
    void onWake() override;
    void onFirstActive() override;

    void GoogleLogin();
    void ShowAchievementsUI();
    void ShowLeaderBoardUI();
    void SubmitScore(std::int64_t score);
    void UnlockAchievement(std::string achievementId);
    void GoogleNativeLogout();

private:
    // The world's game services, or null (one line, once).
    zel::GameServices* platform();
    // Shows a screen: signed in at once; else after a sign-in that works.
    void showScreen(void (zel::GameServices::*show)());
    static void rememberSignIn();
};
