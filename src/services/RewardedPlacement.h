// The rewarded ad's placement: ShowRewardedVideoScript1 asks the ad manager to
// show it (or says there is no network); RewardVideoAds is the "FREECOINS"
// button that offers it, hidden when no ad is loaded as it is shown; and
// freeCoinsADpromotion is the small free-coins panel of the garage. The coins
// come from the ad manager's reward, never from here.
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
}  // namespace zel

class ShowRewardedVideoScript1 final : public zel::Behaviour {
public:
    static inline zel::Ref<ShowRewardedVideoScript1> Instance;

    static void describe(zel::ClassInfo<ShowRewardedVideoScript1>& info);
    void onFirstActive() override;

    // Online: the ad manager shows its rewarded ad if one is loaded (no
    // manager: nothing). Offline: the "Network" message.
    void ShowRewardedVideoButtonClicked();
};

class RewardVideoAds final : public zel::Behaviour {
public:
    zel::Ref<zel::Camera> uiCamera;
    zel::Ref<zel::MeshRenderer> adbuttonRenders;
    std::vector<std::string> adbuttontexture;  // [0] released, [1] pressed

    static void describe(zel::ClassInfo<RewardVideoAds>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

private:
    MenuPicker::Row pickerRow();
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

    bool isDrag = false;
    zel::Ref<zel::GameObject> hit;
    LazyMenuPicker picker_{*this, &RewardVideoAds::pickerRow};
};

class freeCoinsADpromotion final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> BIKESelectionMenu;  // the garage to return to
    zel::Ref<zel::Camera> uiCamera;

    static void describe(zel::ClassInfo<freeCoinsADpromotion>& info);
    void onEnable() override;
    void onFrame() override;

private:
    MenuPicker::Row pickerRow();
    LazyMenuPicker picker_{*this, &freeCoinsADpromotion::pickerRow};
};
