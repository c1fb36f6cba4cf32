// The location menu, a panel of the menu scene opened by the garage's play:
// three locations, the seaside always open, the desert and the night city each
// unlocked once for coins through its yes/no pop-up (levelSelectionUnlock.h).
// Picking an open location stores its scene name in levelName and shows the
// loading spinner, which loads it. Buttons are picked the menus' way
// (MenuPicker, the location menu's row of the variants). DAILY picks today's
// road: its location and seed come from the date (DailyRoad).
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
enum class LockedLocation;

class levelSelection final : public zel::Behaviour {
public:
    static inline zel::Ref<levelSelection> Instance;
    // The chosen location's scene name: empty until one has been picked; kept across scene loads.
    static inline std::string levelName;

    std::vector<zel::Ref<zel::MeshRenderer>> menuButtonRenders;  // 0 "BackShop", 1 "Achive", 2 "Top_player"
    zel::Ref<zel::MeshRenderer> seaCityRender, desertCityRender, nightCityRender;
    zel::Ref<zel::MeshRenderer> buyDesertRender, buynightRender;
    zel::Ref<zel::MeshRenderer> dailyRender;  // DAILY: today's road (DailyRoad.h)
    std::vector<std::string> dailyTexture;
    std::vector<std::string> backTexture, achiveTexture, topPlayerTexture;
    std::vector<std::string> levelTexture;  // one pair for the three locations and the two unlocks
    zel::Ref<zel::Camera> uiCamera;
    zel::Ref<zel::GameObject> BIKESelection;
    zel::Ref<zel::GameObject> LadingSpin;
    zel::Ref<zel::GameObject> buyDesertCity_, buyNightCity_;
    zel::Ref<zel::GameObject> lockedDesert, lockedNightCity;
    zel::Ref<zel::Text3D> desertcityCost, nightcityCost;
    std::int32_t nightCityCost = 0, desertCityCost = 0;

    static void describe(zel::ClassInfo<levelSelection>& info);
    std::string contentFault() const override;
    void onWake() override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void CheckUnlockedLocations();

private:
    MenuPicker::Row pickerRow();
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);
    void backAction();
    void pickLocation(const std::string& name, bool daily = false);
    void offerUnlock(LockedLocation which);

    bool isDrag = false;
    zel::Ref<zel::GameObject> hit;
    // Built from menuButtonRenders once the scene has set it (the rows point into it).
    LazyMenuPicker picker_{*this, &levelSelection::pickerRow};
};
