// The purchase pop-up: its price text, YES (the purchase as one transaction)
// and NO.
#include "menus/buyPopUP.h"

#include "menus/BIKESelection.h"
#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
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
}  // namespace

void buyPopUP::describe(ClassInfo<buyPopUP>& info) {
    STATIC(info, buyPopUP, BIKECost);
    FIELD(info, buyPopUP, costText);
    FIELD(info, buyPopUP, BIKESelectionMenu);
    FIELD(info, buyPopUP, uiCamera);
    FIELD(info, buyPopUP, menuButtonRenders);
    FIELD(info, buyPopUP, yesTexture);
    FIELD(info, buyPopUP, noTexture);
    STATE(info, buyPopUP, isDrag);
    STATE(info, buyPopUP, hit);
}

// The pop-up's row: uiCamera to 500 units, a click on YES and NO only, both
// looks back before the drag test, release before press, no Escape.
MenuPicker::Row buyPopUP::pickerRow() {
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

std::string buyPopUP::contentFault() const {
    if (menuButtonRenders.size() != kButtons)
        return "menuButtonRenders: expected 2 renderers (YES, NO), got " + std::to_string(menuButtonRenders.size());
    if (!costText) return "costText: expected an object with a Text3D";
    if (GameObject* garage = BIKESelectionMenu.get(); !garage || !garage->get<BIKESelection>())
        return "BIKESelectionMenu: expected the garage panel (BIKESelection)";
    return picker_.contentFault();
}

void buyPopUP::onEnable() {
    picker_->shown();
    if (Text3D* t = costText.get()) t->text = " " + std::to_string(BIKECost);
}

void buyPopUP::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void buyPopUP::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); });
}

void buyPopUP::MouseDown(Vec3 pointer) { picker_->press(pointer); }

void buyPopUP::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    if (obj->name() == "YES") {
        buyTheBikeOnShow();
    } else if (obj->name() == "NO") {
        backToGarage();
    }
}

void buyPopUP::backToGarage() {
    if (GameObject* garage = BIKESelectionMenu.get()) garage->setActive(true);
    gameObject().setActive(false);
}

// The price was tested when the pop-up opened; it is not tested again.
void buyPopUP::buyTheBikeOnShow() {
    const int index = BIKESelection::BIKEIndex;
    if (index < 1 || index >= BIKESelection::kBikeCount) return;
    {
        // A kill between the key and the coins must not grant a free bike or
        // take coins for nothing: both land at the commit, or neither does.
        // The debit reads the stored balance inside this transaction.
        Prefs::Transaction tx;
        SavedKeys::kBikePurchased[index]->set(1);
        if (TotalCoins* wallet = TotalCoins::staticInstance.get()) wallet->deductCoins(BIKECost);
        else TotalCoins::credit(-static_cast<std::int64_t>(BIKECost), TotalCoins::Shown::StoreOnly);
        if (!tx.commit()) {
            Log::error("buyPopUP: the purchase could not be saved");
            if (TotalCoins* wallet = TotalCoins::staticInstance.get()) wallet->UpdateCoins();  // rolled back
        }
    }
    if (SoundController* s = SoundController::Static.get()) s->playSound(SoundController::SFX_Sounds::PurchaseSucess);
    backToGarage();
    // An absent achievement hook is skipped: the garage is refreshed either way.
    if (AchivementUnlockCS* a = AchivementUnlockCS::Instance.get()) a->BikeAchiv_Unlock(index);
    if (GameObject* garage = BIKESelectionMenu.get())
        if (BIKESelection* g = garage->get<BIKESelection>()) g->showBIKEINFO();
}
