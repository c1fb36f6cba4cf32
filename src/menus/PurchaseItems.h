// The power-up shop, a panel of the menu scene opened from the garage's Store
// button: nitro units one at a time up to a stock of 100 ("NitrousCount",
// which a run's gauge starts at) and the four magnet levels ("MagnetCount",
// one more second of magnet each), each dearer than the last. Every purchase
// is one transaction of the store: the goods and the coins land together or
// not at all. Buttons are picked the menus' way (MenuPicker, the shop's row of
// the variants); Back and Escape return to the garage.
#pragma once

#include <cstdint>
#include <functional>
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

class PurchaseItems final : public zel::Behaviour {
public:
    static constexpr int kNitrousFull = 100;
    static constexpr int kMagnetFull = 4;

    zel::Ref<zel::Camera> Cam;
    std::string hitObjName;
    std::int32_t NitrousCost = 150;
    std::int32_t MagnetCost = 500;        // the next level's price, from the level table
    zel::Ref<zel::GameObject> mainmenu;   // the garage panel
    zel::Ref<zel::GameObject> Storemenu;  // this panel
    zel::Ref<zel::Text3D> NitrousCountTxt;
    zel::Ref<zel::Text3D> NitrousCostTxt;  // optional: shows NitrousCost
    zel::Ref<zel::Text3D> magnetCostTxt;
    zel::Ref<zel::GameObject> MagnetPower1, MagnetPower2, MagnetPower3, MagnetPower4;
    zel::Ref<zel::MeshRenderer> BuyNitrousRender, BuyMagnetRender, BackRender;
    std::vector<std::string> BuyNitrousTexture, BuyMagnetTexture, BackTexture;

    static void describe(zel::ClassInfo<PurchaseItems>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFirstActive() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void BuyNitrous();
    void BuyMagnet();
    void showMagnetLevel(std::int32_t level);

private:
    MenuPicker::Row pickerRow();
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);
    void backToGarage();
    bool pay(const std::function<void()>& grant, int price);

    zel::Ref<zel::GameObject> hit;
    // Set by a release on "BuyNitrous" at a full stock: the press and Escape
    // of the same frame are skipped.
    bool skipRestOfFrame = false;
    LazyMenuPicker picker_{*this, &PurchaseItems::pickerRow};
};
