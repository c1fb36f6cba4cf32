// The social login. The network answers on the main thread, possibly after
// this object is gone (the game quit or the world went down), so every
// completion holds a Ref and checks it. The title menu it updates is reached
// through TitleMenu::Instance, which reads empty once that title is unloaded.
#include "services/FacebookLogin.h"

#include "menus/SavedKeys.h"
#include "menus/TitleMenu.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/Social.h"
#include "services/WholeMetres.h"

using namespace zel;

void FacebookLogin::describe(ClassInfo<FacebookLogin>& info) {
    STATIC(info, FacebookLogin, Instance);
    STATE(info, FacebookLogin, loginForSharing);
    METHOD(info, FacebookLogin, Share);
    METHOD(info, FacebookLogin, LoginToFB);
    METHOD(info, FacebookLogin, facebookInited);
    METHOD(info, FacebookLogin, OnHideGame);
}

void FacebookLogin::onWake() {
    if (Instance && Instance.get() != this) {
        destroy(gameObject());
        return;
    }
    Instance = this;
    world().keepAcrossLoads(gameObject());
    Social* net = network();
    if (!net) return;
    Ref<FacebookLogin> self = this;
    net->initialize(
        [self] {
            if (FacebookLogin* f = self.get()) f->facebookInited();
        },
        [self](bool shown) {
            if (FacebookLogin* f = self.get()) f->OnHideGame(shown);
        });
}

Social* FacebookLogin::network() {
    if (Services* s = Services::find(world())) return &s->social();
    Log::errorOnce("FacebookLogin.services", "FacebookLogin: no social network in this world");
    return nullptr;
}

void FacebookLogin::LoginToFB() {
    Social* net = network();
    if (!net) return;
    if (net->isLoggedIn()) {
        net->logOut();
        if (TitleMenu* title = TitleMenu::Instance.get()) title->UpdateFacebookInfo_logout();
        return;
    }
    Ref<FacebookLogin> self = this;
    net->logInWithReadPermissions({"public_profile", "email", "user_friends"}, [self](const LoginResult& r) {
        if (FacebookLogin* f = self.get()) f->LoginCallBack(r);
    });
}

void FacebookLogin::Share() {
    Social* net = network();
    if (!net) return;
    if (!net->isLoggedIn()) {
        loginForSharing = true;
        LoginToFB();
        return;
    }
    const SocialSettings& s = Services::find(world())->settings().social;
    ShareContent content{s.shareLink, "My Best Distance in Zelvorin", shareDescription(SavedKeys::BestDistance.get()),
                         s.sharePicture};
    Ref<FacebookLogin> self = this;
    net->shareLink(content, [self](const ShareResult& r) {
        if (FacebookLogin* f = self.get()) f->ShareCallback(r);
    });
    loginForSharing = false;
}

std::string FacebookLogin::shareDescription(float bestDistance) {
    // A damaged best (NaN, infinite, beyond the int range) is held to what an int can say.
    return "I just ride " + std::to_string(wholeMetres(bestDistance)) + " meters distance";
}

void FacebookLogin::facebookInited() {
    Social* net = network();
    TitleMenu* title = TitleMenu::Instance.get();
    if (net && net->isLoggedIn()) {
        requestPicture();
        if (title) title->UpdateFacebookInfo();
    } else if (title) {
        title->UpdateFacebookInfo_logout();
    }
}

void FacebookLogin::OnHideGame(bool isGameShown) {
    if (!isGameShown) Log::debug(" Failed ");
}

void FacebookLogin::LoginCallBack(const LoginResult& result) {
    if (!result.error.empty() || result.cancelled) {
        // A waiting share keeps waiting for the next login.
        Log::debug("FacebookLogin: " + (result.error.empty() ? std::string("login cancelled") : result.error));
        return;
    }
    if (result.rawResult.empty()) return;
    requestPicture();
    if (TitleMenu* title = TitleMenu::Instance.get()) title->UpdateFacebookInfo();
    if (loginForSharing) Share();
}

// The id comes from the network: one that would step out of "/{id}/picture"
// (another path, a query or a fragment of its own) is refused, never sent.
std::string FacebookLogin::picturePath(const std::string& userId) {
    if (userId.empty() || userId == "." || userId == ".." || userId.find_first_of("/?#\\%") != std::string::npos)
        return {};
    return "/" + userId + "/picture?type=large";
}

void FacebookLogin::requestPicture() {
    Social* net = network();
    if (!net) return;
    std::string path = picturePath(net->userId());
    if (path.empty()) {
        // Once per id: the title asks again every time it wakes.
        Log::errorOnce("FacebookLogin.userId:" + net->userId(),
                       "FacebookLogin: the social user id \"" + net->userId().substr(0, 80) +
                           "\" is not a plain id; the profile picture is not fetched");
        return;
    }
    Ref<FacebookLogin> self = this;
    net->graphGet(path, [self](const GraphResult& r) {
        if (FacebookLogin* f = self.get()) f->ProfilePhotoCallback(r);
    });
}

void FacebookLogin::ProfilePhotoCallback(const GraphResult& result) {
    if (!result.error.empty() || !result.texture) return;
    const RgbaImage& src = *result.texture;
    if (src.width <= 0 || src.height <= 0 ||
        src.pixels.size() != static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.height) * 4)
        return;
    Image image(src.width, src.height);
    std::copy(src.pixels.begin(), src.pixels.end(), image.data());
    fb_image = Sprite{std::make_shared<Texture>(std::move(image), "fb_image"), 0, 0, src.width, src.height, 0, 0, 1};
    Log::debug("FacebookLogin: profile picture " + std::to_string(src.width) + "x" + std::to_string(src.height));
}

void FacebookLogin::ShareCallback(const ShareResult& result) {
    // Read and ignored: a failed or cancelled share changes nothing.
    (void)result.error;
    (void)result.cancelled;
    (void)result.rawResult;
}
