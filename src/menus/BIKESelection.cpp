// The garage: browsing, the texts and buttons of the bike on show, the start
// from the saved selection, play and the opening of the purchase pop-up.
#include "menus/BIKESelection.h"

#include <array>

#include "menus/MainController.h"
#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "menus/buyPopUP.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "services/AchivementUnlockCS.h"

using namespace zel;

namespace {

// Runs the garage around one shared index: browsing moves BIKEIndex, swaps the visible model and
// refills the texts, and ownership decides between the play and buy buttons. Each frame the picker
// reports presses, releases and Escape, and a release is dispatched by the name of the object it
// hit. Buying leaves through the pop-up; playing stores the selection and leaves through the
// location panel. The first activation takes the index from the saved selection, while enabling
// refreshes only the two buttons.
struct BikeRow {
    const char* heading;
    const char* speed;  // bike 1's label has no slash: it is shown as written
};
// Ordered by bike index, in step with bikeCosts and BIKEMeshObjs. A row missing here would still
// compile and leave null texts, so change it together with kBikeCount.
constexpr std::array<BikeRow, BIKESelection::kBikeCount> kBikes{{
    {"Rodari Hunter", "120 km/h"},
    {"Race Sport", "135 kmh"},
    {"Rodari Racer", "150 km/h"},
    {"Ninja Sport", "170 km/h"},
    {"Nitro Racer", "190 km/h"},
}};

constexpr int kLowestPrice = 1;
constexpr int kHighestPrice = 1'000'000;
constexpr std::size_t kButtonsWithoutShop = 5;
constexpr std::size_t kButtonsWithShop = 6;
// Must match the scene's own name letter for letter, so the spelling cannot be changed here alone.
constexpr const char* kTitleScene = "TitleScence";

// An empty reference is skipped, so callers need no test of their own.
void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->setActive(on);
}

void setText(const Ref<Text3D>& t, std::string s) {
    if (Text3D* text = t.get()) text->text = std::move(s);
}

}  // namespace

void BIKESelection::describe(ClassInfo<BIKESelection>& info) {
    STATIC(info, BIKESelection, BIKEIndex);
    FIELD(info, BIKESelection, uiCamera);
    FIELD(info, BIKESelection, buttonRenders);
    FIELD(info, BIKESelection, nextexture);
    FIELD(info, BIKESelection, preTexture);
    FIELD(info, BIKESelection, playTexture);
    FIELD(info, BIKESelection, buyTexture);
    FIELD(info, BIKESelection, backTexture);
    FIELD(info, BIKESelection, storeTexture);
    FIELD(info, BIKESelection, buyButton);
    FIELD(info, BIKESelection, playButton);
    FIELD(info, BIKESelection, buyPopUp);
    FIELD(info, BIKESelection, LevelObj);
    FIELD(info, BIKESelection, loadingObj);
    FIELD(info, BIKESelection, storeObject);
    FIELD(info, BIKESelection, bikeCosts);
    FIELD(info, BIKESelection, BIKEMeshObjs);
    FIELD(info, BIKESelection, BIKESpeedDisplayText);
    FIELD(info, BIKESelection, BIKEPriceDisplayText);
    FIELD(info, BIKESelection, headingText);
    STATE(info, BIKESelection, isDrag);
    STATE(info, BIKESelection, hit);
    METHOD(info, BIKESelection, showBIKEINFO);
    METHOD(info, BIKESelection, showNextBIKE);
    METHOD(info, BIKESelection, showPreviousBIKE);
    METHOD(info, BIKESelection, selectedBikeMethod);
    METHOD(info, BIKESelection, purchaseBIKEs);
    METHOD(info, BIKESelection, changeBikeonStart);
}

// The garage's row: uiCamera to 500 units, a click on its own buttons only,
// the normal looks back before the drag test, press before release, Escape.
// The sixth button (the shop) exists only where the scene has a shop.
MenuPicker::Row BIKESelection::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.escape = true;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    // The first string of each row must stay equal to the name MouseUp tests, since a name unknown
    // there falls through its chain and does nothing. The rows keep addresses of vector elements,
    // so buttonRenders must not be resized once they are built.
    std::vector<MenuPicker::Button> rows{{"next", "buttonRenders[0]", &buttonRenders[0], &nextexture},
                                         {"previous", "buttonRenders[1]", &buttonRenders[1], &preTexture},
                                         {"play", "buttonRenders[2]", &buttonRenders[2], &playTexture},
                                         {"buyBIKE", "buttonRenders[3]", &buttonRenders[3], &buyTexture},
                                         {"BackMenu", "buttonRenders[4]", &buttonRenders[4], &backTexture}};
    if (buttonRenders.size() == kButtonsWithShop)
        rows.push_back({"Store", "buttonRenders[5]", &buttonRenders[5], &storeTexture});
    return {std::move(o), std::move(rows)};
}

std::string BIKESelection::contentFault() const {
    if (buttonRenders.size() != kButtonsWithoutShop && buttonRenders.size() != kButtonsWithShop)
        return "buttonRenders: expected 5 renderers (next, previous, play, buy, back) or 6 (and the shop), got " +
               std::to_string(buttonRenders.size());
    if (buttonRenders.size() == kButtonsWithShop && !storeObject)
        return "storeObject: expected the shop panel for the sixth button";
    if (BIKEMeshObjs.size() != kBikeCount)
        return "BIKEMeshObjs: expected 5 bike models, got " + std::to_string(BIKEMeshObjs.size());
    for (std::size_t i = 0; i < BIKEMeshObjs.size(); ++i)
        if (!BIKEMeshObjs[i]) return "BIKEMeshObjs[" + std::to_string(i) + "]: expected a bike model";
    if (bikeCosts.size() != kBikeCount) return "bikeCosts: expected 5 prices, got " + std::to_string(bikeCosts.size());
    // Starts at 1 because bike 0 is owned from the start: its price is neither shown nor charged.
    for (std::size_t i = 1; i < bikeCosts.size(); ++i)
        if (bikeCosts[i] < kLowestPrice || bikeCosts[i] > kHighestPrice)
            return "bikeCosts[" + std::to_string(i) + "]: expected a price from 1 to 1000000, got " +
                   std::to_string(bikeCosts[i]);
    if (!headingText) return "headingText: expected an object with a Text3D";
    if (!BIKESpeedDisplayText) return "BIKESpeedDisplayText: expected an object with a Text3D";
    if (!BIKEPriceDisplayText) return "BIKEPriceDisplayText: expected an object with a Text3D";
    if (!buyButton) return "buyButton: expected the buy button";
    if (!playButton) return "playButton: expected the play button";
    // The object alone is not enough: purchaseBIKEs hides the garage as it opens the pop-up, so a
    // panel without the buyPopUP component would leave nothing to answer the purchase.
    if (GameObject* popUp = buyPopUp.get(); !popUp || !popUp->get<buyPopUP>())
        return "buyPopUp: expected the purchase pop-up (buyPopUP)";
    if (!LevelObj) return "LevelObj: expected the location panel";
    if (!loadingObj) return "loadingObj: expected the loading screen";
    // Comes last because the picker's rows take the addresses of buttonRenders[0] to [4], which
    // exist only once the count above has passed.
    return picker_.contentFault();
}

// Bike 0 needs no saved key; the others count as owned only when theirs holds exactly 1. The range
// test precedes the lookup, so -1 or 5 gives false instead of reading outside the key table.
bool BIKESelection::isOwned(int index) {
    if (index == 0) return true;
    return index > 0 && index < kBikeCount && SavedKeys::kBikePurchased[index]->get() == 1;
}

void BIKESelection::onEnable() {
    picker_->shown();
    // Ownership may have changed while the panel was hidden, so the button is chosen again. Bike 0
    // can be left out, being owned in every case.
    if (BIKEIndex != 0) showBuyOrPlay(isOwned(BIKEIndex));
}

void BIKESelection::onFirstActive() { changeBikeonStart(); }

void BIKESelection::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void BIKESelection::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { backAction(); });
}

// MainController has read the record at its wake and kept five entries (it
// refuses any other length), so the entries here are always five.
void BIKESelection::changeBikeonStart() {
    MainController::readSelectedBike();
    int chosen = -1;
    // The loop does not stop at a match, because every owned bike has to report its achievement.
    // If several entries hold "1" the last wins: 0,1,0,1,0 shows bike 3.
    for (int i = 0; i < kBikeCount; ++i) {
        if (isOwned(i))
            if (AchivementUnlockCS* a = AchivementUnlockCS::Instance.get()) a->BikeAchiv_Unlock(i);
        if (MainController::selectedBike[static_cast<std::size_t>(i)] == "1") chosen = i;
    }
    if (chosen < 0) {
        Log::error("BIKESelection: the saved selection names no bike; bike 0 is shown");
        chosen = 0;
    }
    // Set before showBIKEINFO, which reads the shared index instead of taking an argument.
    BIKEIndex = chosen;
    showOnlyModel(chosen);
    showBIKEINFO();
}

void BIKESelection::showOnlyModel(int index) {
    for (std::size_t i = 0; i < BIKEMeshObjs.size(); ++i) show(BIKEMeshObjs[i], static_cast<int>(i) == index);
}

// Setting both buttons together keeps play and buy from being shown at the same time.
void BIKESelection::showBuyOrPlay(bool owned) {
    show(playButton, owned);
    show(buyButton, !owned);
}

void BIKESelection::showBIKEINFO() {
    // The index is a public static that other code can set; outside 0 to 4 the texts and buttons
    // stay as they were and neither table is read.
    if (BIKEIndex < 0 || BIKEIndex >= kBikeCount) return;
    const BikeRow& row = kBikes[static_cast<std::size_t>(BIKEIndex)];
    setText(headingText, row.heading);
    setText(BIKESpeedDisplayText, row.speed);
    const bool owned = isOwned(BIKEIndex);
    setText(BIKEPriceDisplayText,
            owned ? std::string("Owned") : std::to_string(bikeCosts[static_cast<std::size_t>(BIKEIndex)]));
    showBuyOrPlay(owned);
}

void BIKESelection::showNextBIKE() {
    // Wraps at the end: from bike 4, 4 + 1 exceeds 4 and gives 0.
    BIKEIndex = BIKEIndex + 1 > kBikeCount - 1 ? 0 : BIKEIndex + 1;
    showOnlyModel(BIKEIndex);
    showBIKEINFO();
}

void BIKESelection::showPreviousBIKE() {
    // Wraps the other way: from bike 0, 0 - 1 is negative and gives 4.
    BIKEIndex = BIKEIndex - 1 < 0 ? kBikeCount - 1 : BIKEIndex - 1;
    showOnlyModel(BIKEIndex);
    showBIKEINFO();
}

// Clearing every entry first leaves at most one "1": index 2 stores 0,0,1,0,0. An index out of
// range stores only zeros, which changeBikeonStart answers by logging an error and showing bike 0.
void BIKESelection::selectedBikeMethod(std::int32_t index) {
    for (std::string& entry : MainController::selectedBike) entry = "0";
    if (index >= 0 && index < kBikeCount) MainController::selectedBike[static_cast<std::size_t>(index)] = "1";
    MainController::storeSelectedBike();
}

// The balance is tested here, when the pop-up opens, and not again at YES.
void BIKESelection::purchaseBIKEs() {
    // Bike 0 is excluded along with bad indices, as it is never for sale.
    if (BIKEIndex < 1 || BIKEIndex >= kBikeCount) return;
    TotalCoins* wallet = TotalCoins::staticInstance.get();
    if (!wallet) {
        Log::errorOnce("BIKESelection.wallet", "BIKESelection: no wallet in this scene; nothing can be bought");
        return;
    }
    const std::int32_t price = bikeCosts[static_cast<std::size_t>(BIKEIndex)];
    // A balance equal to the price is enough: 500 coins open the pop-up for a price of 500, while
    // 499 leave the garage as it is, without a message.
    if (wallet->totalCoins < price) return;
    // The cost is handed over before the pop-up is activated, so it is already in place when the
    // pop-up's own code first runs.
    buyPopUP::BIKECost = price;
    show(buyPopUp, true);
    gameObject().setActive(false);
}

void BIKESelection::MouseDown(Vec3 pointer) { picker_->press(pointer); }

void BIKESelection::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "next") {
        showNextBIKE();
    } else if (name == "previous") {
        showPreviousBIKE();
    } else if (name == "play") {
        show(LevelObj, true);
        gameObject().setActive(false);
        // The selection is stored only on play. Browsing moves BIKEIndex alone, so leaving by
        // BackMenu keeps the earlier saved choice.
        selectedBikeMethod(BIKEIndex);
    } else if (name == "buyBIKE") {
        purchaseBIKEs();
    } else if (name == "BackMenu") {
        show(loadingObj, true);
        gameObject().setActive(false);
        world().scenes().load(kTitleScene);
    } else if (name == "Store" && buttonRenders.size() == kButtonsWithShop) {
        show(storeObject, true);
        gameObject().setActive(false);
    }
}

// Kept as it is meant: Escape shows the location panel behind the title's load.
void BIKESelection::backAction() {
    gameObject().setActive(false);
    show(LevelObj, true);
    // Loads the same scene as BackMenu, but without bringing up loadingObj.
    world().scenes().load(kTitleScene);
}
