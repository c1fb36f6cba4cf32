// Forwards a button's call to the live game-services manager.
#include "services/GooglePlayButton.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/GooglePlayManager.h"

using namespace zel;

// Each button method asks manager() for the current GooglePlayManager and passes the call on,
// doing nothing more when there is none. The three methods are listed by name here so that a
// scene's bindings can reach them.
void GooglePlayButton::describe(ClassInfo<GooglePlayButton>& info) {
    METHOD(info, GooglePlayButton, GoogleLogin);
    METHOD(info, GooglePlayButton, ShowAchievementsUI);
    METHOD(info, GooglePlayButton, ShowLeaderBoardUI);
}

GooglePlayManager* GooglePlayButton::manager() {
    // Looked up on every call and never stored, so no stale pointer is kept. The error key is
    // shared by all buttons, so only the first one to find no manager is named.
    if (GooglePlayManager* m = GooglePlayManager::Instance.get()) return m;
    Log::errorOnce("GooglePlayButton.manager",
                   "GooglePlayButton on \"" + gameObject().name() + "\": no game-services manager is running");
    return nullptr;
}

void GooglePlayButton::GoogleLogin() {
    if (GooglePlayManager* m = manager()) m->GoogleLogin();
}
void GooglePlayButton::ShowAchievementsUI() {
    if (GooglePlayManager* m = manager()) m->ShowAchievementsUI();
}
void GooglePlayButton::ShowLeaderBoardUI() {
    if (GooglePlayManager* m = manager()) m->ShowLeaderBoardUI();
}
