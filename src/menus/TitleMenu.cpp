// The title menu: its buttons, its back action (the quit confirmation) and
// the captions the social and game-services logins refresh. Every panel and
// service it reaches may be missing from a scene: that button then does
// nothing but say so once in the log.
#include "menus/TitleMenu.h"

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "services/FacebookLogin.h"
#include "services/MoreGames.h"

using namespace zel;

namespace {
constexpr std::size_t kRenderers = 6;
constexpr int kCheatCoins = 1000;

void setText(const Ref<Text3D>& t, const char* s) {
    if (Text3D* text = t.get()) text->text = s;
}
}  // namespace

void TitleMenu::describe(ClassInfo<TitleMenu>& info) {
    STATIC(info, TitleMenu, Instance);
    FIELD(info, TitleMenu, uiCamera);
    FIELD(info, TitleMenu, menuButtonRenders);
    FIELD(info, TitleMenu, playTexture);
    FIELD(info, TitleMenu, topPlayerTexture);
    FIELD(info, TitleMenu, settingsTexture);
    FIELD(info, TitleMenu, achivetexture);
    FIELD(info, TitleMenu, rewardTexture);
    FIELD(info, TitleMenu, fbTexture);
    FIELD(info, TitleMenu, QuitSelection);
    FIELD(info, TitleMenu, SettingsSelection);
    FIELD(info, TitleMenu, rewardMenu);
    FIELD(info, TitleMenu, loadingMenu);
    FIELD(info, TitleMenu, loginText);
    FIELD(info, TitleMenu, loginTextShadow);
    FIELD(info, TitleMenu, googleLogoutImg);
    FIELD(info, TitleMenu, googleLoginImg);
    STATE(info, TitleMenu, hit);
    STATE(info, TitleMenu, isDrag);
    METHOD(info, TitleMenu, CheckGoogleLogin);
    METHOD(info, TitleMenu, UpdateFacebookInfo);
    METHOD(info, TitleMenu, UpdateFacebookInfo_logout);
}

// The title's row of the menus' variants: uiCamera to 500 units, a click on
// every hit, all six normal looks back before the drag test, press before
// release, Escape opens the quit confirmation.
MenuPicker::Row TitleMenu::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::EveryHit;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.escape = true;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    // The six buttons with a look, by renderer index; the others have none.
    static const Ref<MeshRenderer> kNone;
    auto r = [this](std::size_t i) { return i < menuButtonRenders.size() ? &menuButtonRenders[i] : &kNone; };
    return {std::move(o),
            {
                {"Play", "menuButtonRenders[0]", r(0), &playTexture},
                {"Top_player", "menuButtonRenders[1]", r(1), &topPlayerTexture},
                {"Settings", "menuButtonRenders[2]", r(2), &settingsTexture},
                {"Achive", "menuButtonRenders[3]", r(3), &achivetexture},
                {"DailyReward", "menuButtonRenders[4]", r(4), &rewardTexture},
                {"facebook", "menuButtonRenders[5]", r(5), &fbTexture},
            }};
}

std::string TitleMenu::contentFault() const {
    if (menuButtonRenders.size() < kRenderers)
        return "menuButtonRenders: expected " + std::to_string(kRenderers) + " renderers, got " +
               std::to_string(menuButtonRenders.size());
    return picker_.contentFault();
}

void TitleMenu::onWake() {
    if (!Instance) Instance = this;
    CheckGoogleLogin();
    // The social login answers through Instance.
    if (FacebookLogin* fb = FacebookLogin::Instance.get()) fb->facebookInited();
}

void TitleMenu::onEnable() { picker_->shown(); }

void TitleMenu::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void TitleMenu::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { back(); });
}

void TitleMenu::MouseDown(Vec3 pointer) { picker_->press(pointer); }

void TitleMenu::MouseUp(Vec3 pointer) {
    if (GameObject* obj = picker_->release(pointer)) act(obj->name());
}

void TitleMenu::act(const std::string& name) {
    if (name == "Play") {
        if (GameObject* l = loadingMenu.get()) l->setActive(true);
        gameObject().setActive(false);
        world().scenes().load("MainMenu");
    } else if (name == "Settings") {
        openPanel(SettingsSelection);
        Log::debug("Settings Menu popUp");
    } else if (name == "DailyReward") {
        openPanel(rewardMenu);
    } else if (name == "Quit") {
        openPanel(QuitSelection);
    } else if (name == "facebook") {
        if (!Device::networkReachable()) Device::showMessage("Network", "No Internet Access", "OK");
        else if (FacebookLogin* fb = FacebookLogin::Instance.get()) fb->LoginToFB();
        else Log::errorOnce("TitleMenu.FacebookLogin", "TitleMenu: no social login in this scene");
    } else if (name == "moreGames") {
        openMoreGames(world(), "TitleMenu");
    } else if (name == "cheatCOINS") {
        // Grants on every release, without limit; the wallet keeps the int range.
        if (TotalCoins* wallet = TotalCoins::staticInstance.get()) wallet->AddCoins(kCheatCoins);
        else Log::errorOnce("TitleMenu.TotalCoins", "TitleMenu: no wallet in this scene");
    }
    // "Top_player", "Achive", "googleLogin", "RateUs", "Store": nothing in this menu.
}

// Hides the title in favour of a panel; a missing panel leaves the title up.
void TitleMenu::openPanel(const Ref<GameObject>& panel) {
    GameObject* p = panel.get();
    if (!p) {
        Log::errorOnce("TitleMenu.panel", "TitleMenu on \"" + gameObject().name() + "\": a panel it opens is missing");
        return;
    }
    gameObject().setActive(false);
    p->setActive(true);
}

void TitleMenu::back() { openPanel(QuitSelection); }

void TitleMenu::CheckGoogleLogin() {
    if (GameObject* o = googleLogoutImg.get()) o->setActive(false);
    if (GameObject* o = googleLoginImg.get()) o->setActive(false);
    const Ref<GameObject>& shown = SavedKeys::GoogleLogin.get() != 0 ? googleLogoutImg : googleLoginImg;
    if (GameObject* o = shown.get()) o->setActive(true);
}

void TitleMenu::UpdateFacebookInfo() {
    setText(loginTextShadow, "logout");
    setText(loginText, "logout");
}

void TitleMenu::UpdateFacebookInfo_logout() {
    setText(loginTextShadow, "login");
    setText(loginText, "login");
}
