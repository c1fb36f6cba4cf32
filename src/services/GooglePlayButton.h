// A scene's way to the game-services manager, which lives in an earlier scene
// and so cannot be a binding's target: a pointer binding on a button calls
// these, and they call GooglePlayManager::Instance (absent: one line, nothing
// else).
#pragma once

#include "platform/core/Behaviour.h"

class GooglePlayManager;

class GooglePlayButton final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<GooglePlayButton>& info);

    void GoogleLogin();
    void ShowAchievementsUI();
    void ShowLeaderBoardUI();

private:
    GooglePlayManager* manager();
};
