// The location menu: the show steps (unlock keys, locks, prices), its nine
// buttons and the back action.
#include "menus/levelSelection.h"

#include "menus/DailyRoad.h"
#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "menus/levelSelectionUnlock.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
// Runs a menu panel whose buttons either switch to another panel or record a chosen location in
// levelName and turn on the spinner. Each frame picker_ turns input into calls to MouseDown,
// MouseUp or backAction, and MouseUp acts on the name of the released object. The lock state lives
// in saved keys reached through lockedLocationRow, so the overlays and the button handling decide
// from the same values. Enabling the panel fills in missing keys before reading them and then
// refreshes the locks, which is how a purchase made in a pop-up shows once the panel returns.
constexpr std::size_t kMenuButtons = 3;
// Both bounds are inclusive. The lowest price of 1 also catches a scene that never set a price,
// because the cost fields default to 0.
constexpr int kLowestPrice = 1;
constexpr int kHighestPrice = 1'000'000;
constexpr const char* kSeaCity = "SeaCity";  // always open, never costs coins

// A reference that resolves to no object is skipped silently, so callers need no null test of
// their own.
void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->setActive(on);
}
}  // namespace

void levelSelection::describe(ClassInfo<levelSelection>& info) {
    STATIC(info, levelSelection, Instance);
    STATIC(info, levelSelection, levelName);
    FIELD(info, levelSelection, menuButtonRenders);
    FIELD(info, levelSelection, seaCityRender);
    FIELD(info, levelSelection, desertCityRender);
    FIELD(info, levelSelection, nightCityRender);
    FIELD(info, levelSelection, buyDesertRender);
    FIELD(info, levelSelection, buynightRender);
    FIELD(info, levelSelection, dailyRender);
    FIELD(info, levelSelection, dailyTexture);
    FIELD(info, levelSelection, backTexture);
    FIELD(info, levelSelection, achiveTexture);
    FIELD(info, levelSelection, topPlayerTexture);
    FIELD(info, levelSelection, levelTexture);
    FIELD(info, levelSelection, uiCamera);
    FIELD(info, levelSelection, BIKESelection);
    FIELD(info, levelSelection, LadingSpin);
    FIELD(info, levelSelection, buyDesertCity_);
    FIELD(info, levelSelection, buyNightCity_);
    FIELD(info, levelSelection, lockedDesert);
    FIELD(info, levelSelection, lockedNightCity);
    FIELD(info, levelSelection, desertcityCost);
    FIELD(info, levelSelection, nightcityCost);
    FIELD(info, levelSelection, nightCityCost);
    FIELD(info, levelSelection, desertCityCost);
    STATE(info, levelSelection, hit);
    STATE(info, levelSelection, isDrag);
    METHOD(info, levelSelection, CheckUnlockedLocations);
}

// The location menu's row: uiCamera to 500 units, a click on the menu's
// buttons only, all nine looks back before the drag test, press before
// release, Escape goes back to the garage; the keys and a gamepad focus.
MenuPicker::Row levelSelection::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.escape = true;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    // The first string of each entry is the object name that MouseUp compares against, so a rename
    // must be made in both places. The entries hold addresses of this object's members, and
    // indices 0 to 2 are taken unchecked, so menuButtonRenders must already be filled and must not
    // be resized afterwards.
    return {std::move(o), std::vector<MenuPicker::Button>{
                              {"BackShop", "menuButtonRenders[0]", &menuButtonRenders[0], &backTexture},
                              {"Achive", "menuButtonRenders[1]", &menuButtonRenders[1], &achiveTexture},
                              {"Top_player", "menuButtonRenders[2]", &menuButtonRenders[2], &topPlayerTexture},
                              {kSeaCity, "seaCityRender", &seaCityRender, &levelTexture},
                              {"DesertCity", "desertCityRender", &desertCityRender, &levelTexture},
                              {"NightCity", "nightCityRender", &nightCityRender, &levelTexture},
                              {"BUY_DesertCity", "buyDesertRender", &buyDesertRender, &levelTexture},
                              {"BUY_NightCity", "buynightRender", &buynightRender, &levelTexture},
                              {"DAILY", "dailyRender", &dailyRender, &dailyTexture}}};
}

std::string levelSelection::contentFault() const {
    // The size is tested before picker_ is asked at the end, since pickerRow indexes the first
    // three renderers without a check.
    if (menuButtonRenders.size() != kMenuButtons)
        return "menuButtonRenders: expected 3 renderers (BackShop, Achive, Top_player), got " +
               std::to_string(menuButtonRenders.size());
    for (auto [field, price] : {std::pair{"desertCityCost", desertCityCost}, std::pair{"nightCityCost", nightCityCost}})
        if (price < kLowestPrice || price > kHighestPrice)
            return std::string(field) + ": expected a price from 1 to 1000000, got " + std::to_string(price);
    if (!desertcityCost) return "desertcityCost: expected an object with a Text3D";
    if (!nightcityCost) return "nightcityCost: expected an object with a Text3D";
    if (!lockedDesert || !lockedNightCity) return "lockedDesert, lockedNightCity: expected the two lock overlays";
    // The two pop-up types are different instantiations of one template, so a scene that swaps the
    // desert and night city panels is rejected here.
    if (GameObject* p = buyDesertCity_.get(); !p || !p->get<buyDesert>())
        return "buyDesertCity_: expected the desert's unlock pop-up (buyDesert)";
    if (GameObject* p = buyNightCity_.get(); !p || !p->get<buyNightCity>())
        return "buyNightCity_: expected the night city's unlock pop-up (buyNightCity)";
    if (!BIKESelection) return "BIKESelection: expected the garage panel";
    if (!LadingSpin) return "LadingSpin: expected the loading spinner object";
    return picker_.contentFault();
}

// The unlock pop-ups read their price through Instance; while it is unset, priceOf gives them
// none.
void levelSelection::onWake() { Instance = this; }

void levelSelection::onEnable() {
    picker_->shown();
    // First visit: each absent unlock key is written 0. A key that exists is
    // never written here, so a paid unlock survives the other key's loss.
    for (LockedLocation l : {LockedLocation::Desert, LockedLocation::NightCity})
        lockedLocationRow(l).key->setDefault(0);
    // Runs after the defaults are written and on every enable, so returning from a pop-up that set
    // a key to 1 hides that location's overlay.
    CheckUnlockedLocations();
    // The names differ only in the case of one letter: nightcityCost is the text object and
    // nightCityCost the number written into it. The desert pair follows the same pattern.
    if (Text3D* t = nightcityCost.get()) t->text = std::to_string(nightCityCost);
    if (Text3D* t = desertcityCost.get()) t->text = std::to_string(desertCityCost);
}

// Sets each overlay both ways: a key of 0 shows it and any other value hides it.
void levelSelection::CheckUnlockedLocations() {
    show(lockedDesert, lockedLocationRow(LockedLocation::Desert).key->get() == 0);
    show(lockedNightCity, lockedLocationRow(LockedLocation::NightCity).key->get() == 0);
}

void levelSelection::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void levelSelection::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { backAction(); });
}

void levelSelection::MouseDown(Vec3 pointer) { picker_->press(pointer); }

void levelSelection::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    // A release that yields no object ends here, before its name is read.
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "BackShop") {
        gameObject().setActive(false);
        show(BIKESelection, true);
    } else if (name == kSeaCity) {
        pickLocation(name);
    } else if (name == "DAILY") {
        // The location name comes from DailyRoad::start(), and the true flag keeps pickLocation
        // from stopping the daily road that was just started.
        pickLocation(DailyRoad::start(), true);
    } else {
        for (LockedLocation l : {LockedLocation::Desert, LockedLocation::NightCity}) {
            const LockedLocationRow& row = lockedLocationRow(l);
            // Locked or not is read from the key, not left to the overlay covering the button.
            const bool locked = row.key->get() == 0;
            // For the desert, a key of 0 makes BUY_DesertCity open the pop-up and DesertCity do
            // nothing; a key of 1 reverses that. The names in the two rows are all different, so
            // one release triggers at most one action.
            if (name == row.location && !locked) pickLocation(name);
            else if (name == row.buyButton && locked) offerUnlock(l);
        }
    }
}

void levelSelection::pickLocation(const std::string& name, bool daily) {
    // An ordinary pick ends any daily road, so that an earlier DAILY choice does not carry over
    // into it.
    if (!daily) DailyRoad::stop();
    // Stored before the spinner is shown, because the spinner loads the scene named here.
    levelName = name;
    show(LadingSpin, true);
    gameObject().setActive(false);
}

// The cached balance decides; too few coins and nothing happens, no message.
void levelSelection::offerUnlock(LockedLocation which) {
    TotalCoins* wallet = TotalCoins::staticInstance.get();
    if (!wallet) return;  // no wallet in this scene: no balance to pay from
    // The price is read through the row's member pointer, so Desert compares with desertCityCost.
    // A balance equal to the price is enough: with a price of 500, 500 coins open the pop-up and
    // 499 do not. No coins are taken here; the pop-up's unlock() takes them without comparing
    // again.
    if (wallet->totalCoins < this->*lockedLocationRow(which).price) return;
    show(which == LockedLocation::Desert ? buyDesertCity_ : buyNightCity_, true);
    // The pop-up's backToMenu() turns this panel on again, after YES as well as NO.
    gameObject().setActive(false);
}

void levelSelection::backAction() {
    gameObject().setActive(false);
    show(BIKESelection, true);
    Log::debug("Escape key");
}
