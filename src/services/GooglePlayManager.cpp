// The game-services manager. Every completion arrives on the main thread
// (the service queue posts it); the manager may be gone by then, so each one
// holds a Ref and checks it.
#include "services/GooglePlayManager.h"

#include "menus/SavedKeys.h"
#include "menus/TitleMenu.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Services.h"

using namespace zel;

namespace {
// Player-requested actions check the network first, then find the platform, then either act at
// once or start an interactive sign-in and carry on in its completion. A sign-in that works is
// stored in SavedKeys::GoogleLogin, which lets the next start sign in silently. Score and
// achievement reports take a quieter path: they never prompt, and are dropped when the player is
// not signed in.
bool reachableOrSaySo() {
    if (Device::networkReachable()) return true;
    Device::showMessage("Network", "No Internet Access", "OK");
    return false;
}
}  // namespace

void GooglePlayManager::describe(ClassInfo<GooglePlayManager>& info) {
    STATIC(info, GooglePlayManager, Instance);
    METHOD(info, GooglePlayManager, GoogleLogin);
    METHOD(info, GooglePlayManager, ShowAchievementsUI);
    METHOD(info, GooglePlayManager, ShowLeaderBoardUI);
    METHOD(info, GooglePlayManager, UnlockAchievement);
    METHOD(info, GooglePlayManager, GoogleNativeLogout);
}

void GooglePlayManager::onWake() {
    // Only an empty Instance is filled, so a second manager stays alive without taking over the
    // calls made through Instance.
    if (!Instance) Instance = this;
    world().keepAcrossLoads(gameObject());
}

// The sign-in's result is not used: later operations ask the platform.
void GooglePlayManager::onFirstActive() {
    // Zero means no interactive sign-in has been remembered, so the player is not signed in
    // unasked.
    if (SavedKeys::GoogleLogin.get() == 0) return;
    if (GameServices* gs = platform()) gs->signIn(SignInMode::Silent, {});
}

GameServices* GooglePlayManager::platform() {
    if (Services* s = Services::find(world())) return &s->gameServices();
    Log::errorOnce("GooglePlayManager.services", "GooglePlayManager: no game services in this world");
    return nullptr;
}

void GooglePlayManager::rememberSignIn() { SavedKeys::GoogleLogin.set(1); }

void GooglePlayManager::GoogleLogin() {
    if (!reachableOrSaySo()) return;
    GameServices* gs = platform();
    if (!gs) return;
    if (gs->isSignedIn()) {
        // Neither answer is acted upon: the player stays signed in.
        Device::showDialog("Google Play Games", "Are you sure!..Want to logout from google play games", "Log Out",
                           "Cancel", "", [](bool) {});
        return;
    }
    // Captures nothing of the manager, so a success is remembered even if this object has gone by
    // then.
    gs->signIn(SignInMode::Interactive, [](bool success) {
        if (!success) return;
        rememberSignIn();
        if (TitleMenu* title = TitleMenu::Instance.get()) title->CheckGoogleLogin();
    });
}

// Takes the screen as a member function pointer, so achievements and leaderboard share the same
// network check and sign-in.
void GooglePlayManager::showScreen(void (GameServices::*show)()) {
    if (!reachableOrSaySo()) return;
    GameServices* gs = platform();
    if (!gs) return;
    if (gs->isSignedIn()) {
        (gs->*show)();
        return;
    }
    Ref<GooglePlayManager> self = this;
    // The choice of screen travels with the completion. The sign-in is saved before self is
    // tested, so it is kept even when the manager is gone and no screen can open. The platform is
    // looked up again instead of holding gs across the wait.
    gs->signIn(SignInMode::Interactive, [self, show](bool success) {
        if (!success) return;
        rememberSignIn();
        if (GooglePlayManager* m = self.get())
            if (GameServices* g = m->platform()) (g->*show)();
    });
}

void GooglePlayManager::ShowAchievementsUI() { showScreen(&GameServices::showAchievements); }

void GooglePlayManager::ShowLeaderBoardUI() { showScreen(&GameServices::showLeaderboard); }

void GooglePlayManager::SubmitScore(std::int64_t score) {
    Services* s = Services::find(world());
    // Signed out, the score is discarded, not held for a later sign-in.
    if (!s || !s->gameServices().isSignedIn()) return;
    s->gameServices().reportScore(score, s->settings().gameServices.leaderboardId, {});
}

void GooglePlayManager::UnlockAchievement(std::string achievementId) {
    Services* s = Services::find(world());
    // Same rule as SubmitScore: an unlock earned while signed out is not kept here for later.
    if (!s || !s->gameServices().isSignedIn()) return;
    s->gameServices().reportProgress(achievementId, 100.0, {});
}

void GooglePlayManager::GoogleNativeLogout() {}
