// The power-up shop: its labels, the level table of the magnet, the nitro and
// magnet purchases (each one transaction of the store) and the way back to
// the garage.
#include "menus/PurchaseItems.h"

#include <algorithm>

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "services/SoundController.h"

using namespace zel;

namespace {

// The magnet level table: level n costs 500 × (n + 1) to raise; at the top
// the price stays and the label reads "FULL".
constexpr std::int32_t kMagnetPrices[PurchaseItems::kMagnetFull] = {500, 1000, 1500, 2000};

void setText(const Ref<Text3D>& t, const std::string& s) {
    if (Text3D* text = t.get()) text->text = s;
}

// The saved level, held within 0..4. A value outside (a damaged or hand-edited
// store) is put back in range once, with one error line: a negative level would
// otherwise take coins on every purchase without ever showing a mark.
int storedMagnetLevel() {
    const int saved = SavedKeys::MagnetCount.get();
    const int level = std::clamp(saved, 0, PurchaseItems::kMagnetFull);
    if (level != saved) {
        Log::error("PurchaseItems: MagnetCount " + std::to_string(saved) + " is outside 0-4; kept as " +
                   std::to_string(level));
        SavedKeys::MagnetCount.set(level);
    }
    return level;
}

}  // namespace

void PurchaseItems::describe(ClassInfo<PurchaseItems>& info) {
    FIELD(info, PurchaseItems, Cam);
    FIELD(info, PurchaseItems, NitrousCost);
    FIELD(info, PurchaseItems, mainmenu);
    FIELD(info, PurchaseItems, Storemenu);
    FIELD(info, PurchaseItems, NitrousCountTxt);
    FIELD(info, PurchaseItems, NitrousCostTxt);
    FIELD(info, PurchaseItems, magnetCostTxt);
    FIELD(info, PurchaseItems, MagnetPower1);
    FIELD(info, PurchaseItems, MagnetPower2);
    FIELD(info, PurchaseItems, MagnetPower3);
    FIELD(info, PurchaseItems, MagnetPower4);
    FIELD(info, PurchaseItems, BuyNitrousRender);
    FIELD(info, PurchaseItems, BuyMagnetRender);
    FIELD(info, PurchaseItems, BackRender);
    FIELD(info, PurchaseItems, BuyNitrousTexture);
    FIELD(info, PurchaseItems, BuyMagnetTexture);
    FIELD(info, PurchaseItems, BackTexture);
    STATE(info, PurchaseItems, MagnetCost);
    STATE(info, PurchaseItems, hitObjName);
    STATE(info, PurchaseItems, hit);
    METHOD(info, PurchaseItems, BuyNitrous);
    METHOD(info, PurchaseItems, BuyMagnet);
    METHOD(info, PurchaseItems, showMagnetLevel);
}

// The shop's row: Cam with unlimited range, every hit clicks, no drag test
// (a swipe that ends on a buy button buys), release before press, Escape back.
MenuPicker::Row PurchaseItems::pickerRow() {
    MenuPicker::Options o;
    o.camera = &Cam;
    o.cameraField = "Cam";
    o.range = PhysicsWorld::kUnlimited;
    o.dragTest = false;
    o.order = MenuPicker::Order::ReleaseThenPress;
    o.escape = true;
    o.keyFocus = true;
    o.hit = &hit;
    return {std::move(o),
            std::vector<MenuPicker::Button>{{"BuyNitrous", "BuyNitrousRender", &BuyNitrousRender, &BuyNitrousTexture},
                                            {"BuyMagnet", "BuyMagnetRender", &BuyMagnetRender, &BuyMagnetTexture},
                                            {"BackBtn", "BackRender", &BackRender, &BackTexture}}};
}

std::string PurchaseItems::contentFault() const {
    if (!mainmenu) return "mainmenu: expected the garage panel";
    if (!Storemenu) return "Storemenu: expected the shop panel";
    if (!NitrousCountTxt) return "NitrousCountTxt: expected an object with a Text3D";
    if (!magnetCostTxt) return "magnetCostTxt: expected an object with a Text3D";
    if (!MagnetPower1 || !MagnetPower2 || !MagnetPower3 || !MagnetPower4)
        return "MagnetPower1..MagnetPower4: expected the four level marks";
    return picker_.contentFault();
}

void PurchaseItems::onEnable() { picker_->shown(); }

void PurchaseItems::onFirstActive() {
    setText(NitrousCountTxt, std::to_string(SavedKeys::NitrousCount.get()));
    setText(NitrousCostTxt, std::to_string(NitrousCost));
    showMagnetLevel(storedMagnetLevel());
}

void PurchaseItems::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void PurchaseItems::onFrame() {
    skipRestOfFrame = false;
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); },
                    [this] {
                        if (!skipRestOfFrame) backToGarage();
                    });
}

void PurchaseItems::MouseDown(Vec3 pointer) {
    if (skipRestOfFrame) return;
    if (GameObject* obj = picker_->press(pointer)) hitObjName = obj->name();
}

void PurchaseItems::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    hitObjName = obj->name();
    if (hitObjName == "BuyNitrous") {
        BuyNitrous();
    } else if (hitObjName == "BackBtn") {
        backToGarage();
    } else if (hitObjName == "BuyMagnet") {
        BuyMagnet();
    }  // "OkayBtn": no action
}

void PurchaseItems::backToGarage() {
    if (GameObject* garage = mainmenu.get()) garage->setActive(true);
    if (GameObject* shop = Storemenu.get()) shop->setActive(false);
}

// Kept as it is meant: at a full stock the release does nothing and the rest
// of this frame's handling (the press, Escape) is skipped.
void PurchaseItems::BuyNitrous() {
    if (SavedKeys::TotalCoins.get() < NitrousCost) return;
    const int stock = SavedKeys::NitrousCount.get();
    if (stock >= kNitrousFull) {  // a stock above 100 (an old or edited store) is full too
        skipRestOfFrame = true;
        return;
    }
    if (!pay([stock] { SavedKeys::NitrousCount.set(stock + 1); }, NitrousCost)) return;
    setText(NitrousCountTxt, std::to_string(stock + 1));
}

void PurchaseItems::BuyMagnet() {
    const int level = storedMagnetLevel();
    if (SavedKeys::TotalCoins.get() < MagnetCost || level >= kMagnetFull) return;
    Log::debug("Magnet activated");
    if (!pay([level] { SavedKeys::MagnetCount.set(level + 1); }, MagnetCost)) return;
    showMagnetLevel(level + 1);
}

// Marks 1..level shown, the next price; "FULL" at the top. Another value
// changes nothing.
void PurchaseItems::showMagnetLevel(std::int32_t level) {
    if (level < 0 || level > kMagnetFull) return;
    const Ref<GameObject>* marks[kMagnetFull] = {&MagnetPower1, &MagnetPower2, &MagnetPower3, &MagnetPower4};
    for (int n = 0; n < kMagnetFull; ++n)
        if (GameObject* mark = marks[n]->get()) mark->setActive(level > n);
    if (level == kMagnetFull) {
        setText(magnetCostTxt, "FULL");
        return;
    }
    MagnetCost = kMagnetPrices[level];
    setText(magnetCostTxt, std::to_string(MagnetCost));
}

// The goods and the price in one transaction: a kill between the two must
// neither grant for nothing nor take coins for nothing. Without a live wallet
// the coins still leave the store. True when both landed; then the purchase
// sound plays (if the scene has sound).
bool PurchaseItems::pay(const std::function<void()>& grant, int price) {
    bool saved = false;
    {
        Prefs::Transaction tx;
        grant();
        TotalCoins* wallet = TotalCoins::staticInstance.get();
        if (wallet) wallet->deductCoins(price);
        else TotalCoins::credit(-static_cast<std::int64_t>(price), TotalCoins::Shown::StoreOnly);
        saved = tx.commit();
        if (!saved) {
            Log::error("PurchaseItems: the purchase could not be saved");
            if (wallet) wallet->UpdateCoins();  // rolled back
        }
    }
    if (saved)
        if (SoundController* s = SoundController::Static.get())
            s->playSound(SoundController::SFX_Sounds::PurchaseSucess);
    return saved;
}
