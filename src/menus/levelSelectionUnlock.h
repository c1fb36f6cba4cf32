// The two unlock pop-ups of the location menu, buyDesert and buyNightCity: a
// smaller panel with the price and YES / NO. YES unlocks the location in one
// transaction of the store (its unlock key and the coins taken land together
// or not at all), plays the purchase sound, returns to the location menu
// (whose show steps hide the lock) and reports the unlock to the achievements.
// NO returns without buying. No Escape: the pop-up is answered. The two differ
// only in their row (levelSelectionUnlock.cpp), so they are one class template.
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

class levelSelection;
namespace SavedKeys {
struct IntKey;
}

enum class LockedLocation { Desert, NightCity };

// What tells the two locked locations apart: one row each.
struct LockedLocationRow {
    const char* location;                 // its scene name, its button's and the achievement's
    const char* buyButton;                // the location menu's unlock button
    const SavedKeys::IntKey* key;         // 1 once unlocked
    std::int32_t levelSelection::*price;  // on the location menu (levelSelection::Instance)
    bool logsPrice;                       // the desert pop-up logs its price when shown
};
const LockedLocationRow& lockedLocationRow(LockedLocation which);

template <LockedLocation L>
class LocationUnlockPopUp final : public zel::Behaviour {
public:
    zel::Ref<zel::Text3D> costText;
    zel::Ref<zel::GameObject> LevelSelectionMenu;  // the location menu panel
    zel::Ref<zel::Camera> uiCamera;
    std::vector<zel::Ref<zel::MeshRenderer>> menuButtonRenders;  // 0 "YES", 1 "NO"
    std::vector<std::string> yesTexture, noTexture;

    static void describe(zel::ClassInfo<LocationUnlockPopUp>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

private:
    MenuPicker::Row pickerRow();
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);
    void unlock();
    void backToMenu();

    zel::Ref<zel::GameObject> hit;
    bool isDrag = false;
    LazyMenuPicker picker_{*this, &LocationUnlockPopUp::pickerRow};
};

using buyDesert = LocationUnlockPopUp<LockedLocation::Desert>;
using buyNightCity = LocationUnlockPopUp<LockedLocation::NightCity>;

extern template class LocationUnlockPopUp<LockedLocation::Desert>;
extern template class LocationUnlockPopUp<LockedLocation::NightCity>;
