// The social login and share: logs the player in or out from the title, fetches
// the profile picture after a login, and shares the best distance from the run
// screen (logging in first when it has to; a share waiting for a login survives
// a failed or cancelled one). The first one stays across scene changes as
// Instance; later ones remove themselves.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class Social;
class Texture;
struct LoginResult;
struct GraphResult;
struct ShareResult;
}  // namespace zel

class FacebookLogin final : public zel::Behaviour {
public:
    // A picture cut from a texture: its rectangle in pixels, the pivot and the
    // pixels per world unit.
    struct Sprite {
        std::shared_ptr<zel::Texture> texture;
        int x = 0, y = 0, width = 0, height = 0;
        double pivotX = 0, pivotY = 0;
        double pixelsPerUnit = 1;
    };

    static inline zel::Ref<FacebookLogin> Instance;
    Sprite fb_image;  // the player's picture; nothing displays it
    bool loginForSharing = false;

    static void describe(zel::ClassInfo<FacebookLogin>& info);
    void onWake() override;

    void LoginToFB();
    void Share();
    void facebookInited();
    void OnHideGame(bool isGameShown);
    void LoginCallBack(const zel::LoginResult& result);
    void ProfilePhotoCallback(const zel::GraphResult& result);
    void ShareCallback(const zel::ShareResult& result);

    // The graph path of the user's large picture, or empty when the id would
    // change the path (a separator, a query, a fragment or a dot step).
    static std::string picturePath(const std::string& userId);
    // "I just ride N meters distance" for a stored best distance.
    static std::string shareDescription(float bestDistance);

private:
    zel::Social* network();
    void requestPicture();
};
