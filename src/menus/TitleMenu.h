// The title panel of "TitleScence": PLAY (which loads the menu scene), the
// settings, daily-reward and quit panels it opens in its place, the social
// and game-services buttons and their captions, and the more-games link.
// Buttons are picked the menus' way (MenuPicker) with the title's row of the
// variants; the keys and a gamepad move a focus between them too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/MenuPicker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class Camera;
class MeshRenderer;
class Text3D;
}  // namespace zel

class TitleMenu final : public zel::Behaviour {
public:
    // Set when a title wakes and no live one is stored; stale after a load
    // until the next title wakes.
    static inline zel::Ref<TitleMenu> Instance;

    zel::Ref<zel::Camera> uiCamera;
    // 0 play, 1 top players, 2 settings, 3 achievements, 4 daily reward, 5 social login.
    std::vector<zel::Ref<zel::MeshRenderer>> menuButtonRenders;
    // Per button: [0] normal, [1] pressed (art names).
    std::vector<std::string> playTexture, topPlayerTexture, settingsTexture, achivetexture, rewardTexture, fbTexture;
    zel::Ref<zel::GameObject> QuitSelection;
    zel::Ref<zel::GameObject> SettingsSelection;
    zel::Ref<zel::GameObject> rewardMenu;
    zel::Ref<zel::GameObject> loadingMenu;
    zel::Ref<zel::Text3D> loginText, loginTextShadow;
    zel::Ref<zel::GameObject> googleLogoutImg, googleLoginImg;

    static void describe(zel::ClassInfo<TitleMenu>& info);
    std::string contentFault() const override;
    void onWake() override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    // Shows the signed-in image when "GoogleLogin" is non-zero, else the signed-out one.
    void CheckGoogleLogin();
    void UpdateFacebookInfo();
    void UpdateFacebookInfo_logout();

    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

private:
    MenuPicker::Row pickerRow();
    void act(const std::string& name);
    void openPanel(const zel::Ref<zel::GameObject>& panel);
    void back();

    zel::Ref<zel::GameObject> hit;
    bool isDrag = false;
    LazyMenuPicker picker_{*this, &TitleMenu::pickerRow};
};
