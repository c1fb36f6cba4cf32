// The bike garage, a panel of the menu scene: five bikes browsed one at a
// time (name, top speed, price or "Owned", one display model shown), bought
// through the purchase pop-up (buyPopUP) and chosen with play, which stores
// the "SelectedBike" record and opens the location panel. BIKEIndex, the bike
// on show, is process-wide: the run builds the player's bike from it. Buttons
// are picked the menus' way (MenuPicker, the garage's row of the variants).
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

class BIKESelection final : public zel::Behaviour {
public:
    static constexpr int kBikeCount = 5;
    static inline std::int32_t BIKEIndex = 0;

    zel::Ref<zel::Camera> uiCamera;
    // 0 next, 1 previous, 2 play, 3 buy, 4 back, 5 store (only where the scene has a shop).
    std::vector<zel::Ref<zel::MeshRenderer>> buttonRenders;
    std::vector<std::string> nextexture, preTexture, playTexture, buyTexture, backTexture, storeTexture;
    zel::Ref<zel::GameObject> buyButton;
    zel::Ref<zel::GameObject> playButton;
    zel::Ref<zel::GameObject> buyPopUp;
    zel::Ref<zel::GameObject> LevelObj;
    zel::Ref<zel::GameObject> loadingObj;
    zel::Ref<zel::GameObject> storeObject;
    std::vector<std::int32_t> bikeCosts;  // by bike index; entry 0 is not read
    std::vector<zel::Ref<zel::GameObject>> BIKEMeshObjs;
    zel::Ref<zel::Text3D> BIKESpeedDisplayText;
    zel::Ref<zel::Text3D> BIKEPriceDisplayText;
    zel::Ref<zel::Text3D> headingText;

    static void describe(zel::ClassInfo<BIKESelection>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFirstActive() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void showBIKEINFO();
    void showNextBIKE();
    void showPreviousBIKE();
    void selectedBikeMethod(std::int32_t index);
    void purchaseBIKEs();
    void changeBikeonStart();

    static bool isOwned(int index);

private:
    MenuPicker::Row pickerRow();
    void showOnlyModel(int index);
    void showBuyOrPlay(bool owned);
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);
    void backAction();

    bool isDrag = false;
    zel::Ref<zel::GameObject> hit;
    // Built from buttonRenders once the scene has set it (the rows point into it).
    LazyMenuPicker picker_{*this, &BIKESelection::pickerRow};
};
