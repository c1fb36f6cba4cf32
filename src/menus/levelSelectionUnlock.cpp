// The unlock pop-ups: the row of each locked location, the price text, YES
// (the unlock as one transaction) and NO.
#include "menus/levelSelectionUnlock.h"

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "menus/levelSelection.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "services/AchivementUnlockCS.h"
#include "services/SoundController.h"

using namespace zel;

namespace {
constexpr std::size_t kButtons = 2;

const LockedLocationRow kRows[] = {
    {"DesertCity", "BUY_DesertCity", &SavedKeys::DesertUnlocked, &levelSelection::desertCityCost, true},
    {"NightCity", "BUY_NightCity", &SavedKeys::NightCityUnlocked, &levelSelection::nightCityCost, false},
};

// The price on the location menu; none without one.
std::optional<std::int32_t> priceOf(const LockedLocationRow& row) {
    if (levelSelection* menu = levelSelection::Instance.get()) return menu->*row.price;
    return std::nullopt;
}
}  // namespace

const LockedLocationRow& lockedLocationRow(LockedLocation which) { return kRows[static_cast<std::size_t>(which)]; }

template <LockedLocation L>
void LocationUnlockPopUp<L>::describe(ClassInfo<LocationUnlockPopUp>& info) {
    FIELD(info, LocationUnlockPopUp, costText);
    FIELD(info, LocationUnlockPopUp, LevelSelectionMenu);
    FIELD(info, LocationUnlockPopUp, uiCamera);
    FIELD(info, LocationUnlockPopUp, menuButtonRenders);
    FIELD(info, LocationUnlockPopUp, yesTexture);
    FIELD(info, LocationUnlockPopUp, noTexture);
    STATE(info, LocationUnlockPopUp, hit);
    STATE(info, LocationUnlockPopUp, isDrag);
}

// The pop-ups' row: uiCamera to 500 units, a click on YES and NO only, both
// looks back before the drag test, release before press, no Escape.
template <LockedLocation L>
MenuPicker::Row LocationUnlockPopUp<L>::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.order = MenuPicker::Order::ReleaseThenPress;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    return {std::move(o),
            std::vector<MenuPicker::Button>{{"YES", "menuButtonRenders[0]", &menuButtonRenders[0], &yesTexture},
                                            {"NO", "menuButtonRenders[1]", &menuButtonRenders[1], &noTexture}}};
}

template <LockedLocation L>
std::string LocationUnlockPopUp<L>::contentFault() const {
    if (menuButtonRenders.size() != kButtons)
        return "menuButtonRenders: expected 2 renderers (YES, NO), got " + std::to_string(menuButtonRenders.size());
    if (!costText) return "costText: expected an object with a Text3D";
    if (GameObject* menu = LevelSelectionMenu.get(); !menu || !menu->get<levelSelection>())
        return "LevelSelectionMenu: expected the location menu panel (levelSelection)";
    return picker_.contentFault();
}

template <LockedLocation L>
void LocationUnlockPopUp<L>::onEnable() {
    picker_->shown();
    const LockedLocationRow& row = lockedLocationRow(L);
    const std::optional<std::int32_t> price = priceOf(row);
    if (!price) return;  // no location menu: nothing to show a price from
    if (Text3D* t = costText.get()) t->text = " " + std::to_string(*price);
    if (row.logsPrice) Log::debug(std::to_string(*price));
}

template <LockedLocation L>
void LocationUnlockPopUp<L>::onGuiEvent(const GuiEvent& e) {
    picker_->onGuiEvent(e);
}

template <LockedLocation L>
void LocationUnlockPopUp<L>::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); });
}

template <LockedLocation L>
void LocationUnlockPopUp<L>::MouseDown(Vec3 pointer) {
    picker_->press(pointer);
}

template <LockedLocation L>
void LocationUnlockPopUp<L>::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    Log::debug(gameObject().name() + "    " + obj->name());
    if (obj->name() == "YES") unlock();
    else if (obj->name() == "NO") backToMenu();
}

template <LockedLocation L>
void LocationUnlockPopUp<L>::backToMenu() {
    if (GameObject* menu = LevelSelectionMenu.get()) menu->setActive(true);
    gameObject().setActive(false);
}

// The balance was tested when the pop-up opened; it is not tested again.
template <LockedLocation L>
void LocationUnlockPopUp<L>::unlock() {
    const LockedLocationRow& row = lockedLocationRow(L);
    const std::optional<std::int32_t> price = priceOf(row);
    // Without the menu there is no price, and an unlock already paid is not paid again.
    if (!price || row.key->get() != 0) {
        if (!price) Log::errorOnce("unlock.menu", gameObject().name() + ": no location menu to read the price from");
        backToMenu();
        return;
    }
    {
        // A kill between the key and the coins must not grant a free location
        // or take coins for nothing: both land at the commit, or neither does.
        Prefs::Transaction tx;
        row.key->set(1);
        if (TotalCoins* wallet = TotalCoins::staticInstance.get()) wallet->deductCoins(*price);
        else TotalCoins::credit(-static_cast<std::int64_t>(*price), TotalCoins::Shown::StoreOnly);
        if (!tx.commit()) {
            Log::error(gameObject().name() + ": the unlock could not be saved");
            if (TotalCoins* wallet = TotalCoins::staticInstance.get()) wallet->UpdateCoins();  // rolled back
        }
    }
    if (SoundController* s = SoundController::Static.get()) s->playSound(SoundController::SFX_Sounds::PurchaseSucess);
    backToMenu();  // the menu's show steps hide the lock
    if (AchivementUnlockCS* a = AchivementUnlockCS::Instance.get()) a->LocationAchiv_Unlock(row.location);
}

template class LocationUnlockPopUp<LockedLocation::Desert>;
template class LocationUnlockPopUp<LockedLocation::NightCity>;
