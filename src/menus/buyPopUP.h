// The garage's purchase confirmation: a smaller panel over the dimmed garage
// with the price and YES / NO. YES buys the bike on show in one transaction of
// the store (its ownership key and the coins taken land together or not at
// all), plays the purchase sound and returns to the garage, which shows the
// bike as owned; NO returns without buying. No Escape: the pop-up is answered.
#pragma once

#include <cstdint>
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

class buyPopUP final : public zel::Behaviour {
public:
    // The price on offer, set by the garage before it opens the pop-up.
    static inline std::int32_t BIKECost = 0;

    zel::Ref<zel::Text3D> costText;
    zel::Ref<zel::GameObject> BIKESelectionMenu;  // the garage panel
    zel::Ref<zel::Camera> uiCamera;
    std::vector<zel::Ref<zel::MeshRenderer>> menuButtonRenders;  // 0 "YES", 1 "NO"
    std::vector<std::string> yesTexture, noTexture;

    static void describe(zel::ClassInfo<buyPopUP>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

private:
    MenuPicker::Row pickerRow();
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);
    void buyTheBikeOnShow();
    void backToGarage();

    bool isDrag = false;
    zel::Ref<zel::GameObject> hit;
    // Built from menuButtonRenders once the scene has set it (the rows point into it).
    LazyMenuPicker picker_{*this, &buyPopUP::pickerRow};
};
