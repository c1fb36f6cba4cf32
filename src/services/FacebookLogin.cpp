// The social login's singleton: the first one stays across scene changes and
// later ones remove themselves. Sharing needs the social service, which this
// build does not have yet, so Share() only says so.
#include "services/FacebookLogin.h"

#include "menus/TitleMenu.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace zel;

void FacebookLogin::describe(ClassInfo<FacebookLogin>& info) {
    STATIC(info, FacebookLogin, Instance);
    STATE(info, FacebookLogin, loginForSharing);
    METHOD(info, FacebookLogin, Share);
    METHOD(info, FacebookLogin, LoginToFB);
}

void FacebookLogin::onWake() {
    if (Instance && Instance.get() != this) {
        destroy(gameObject());
        return;
    }
    Instance = this;
    world().keepAcrossLoads(gameObject());
}

void FacebookLogin::Share() {
    Log::errorOnce("FacebookLogin.Share", "FacebookLogin: no social service in this build; nothing shared");
}

void FacebookLogin::facebookInited() {
    if (TitleMenu* title = TitleMenu::Instance.get()) title->UpdateFacebookInfo_logout();
}

void FacebookLogin::LoginToFB() {
    Log::errorOnce("FacebookLogin.LoginToFB", "FacebookLogin: no social service in this build; not logged in");
}
