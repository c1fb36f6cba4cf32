// The stand-in menu: coin balance and the "SeaCity" button.
#include "menus/RunStartMenu.h"

#include "menus/SavedKeys.h"
#include "menus/levelSelection.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
constexpr const char* kSeaCity = "SeaCity";
}  // namespace

// The menus' common row: uiCamera to 500 units, a click on the menu's button
// only, the normal look back before the drag test, press before release, no
// Escape; the keys and a gamepad focus and press its button.
RunStartMenu::RunStartMenu()
    : picker_(*this, pickerOptions(), {{kSeaCity, "seaCityRender", &seaCityRender, &levelTexture}}) {}

MenuPicker::Options RunStartMenu::pickerOptions() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    return o;
}

void RunStartMenu::describe(ClassInfo<RunStartMenu>& info) {
    FIELD(info, RunStartMenu, uiCamera);
    FIELD(info, RunStartMenu, coinText);
    FIELD(info, RunStartMenu, seaCityRender);
    FIELD(info, RunStartMenu, levelTexture);
    FIELD(info, RunStartMenu, LadingSpin);
    STATE(info, RunStartMenu, isDrag);
}

std::string RunStartMenu::contentFault() const {
    if (!coinText) return "coinText: expected an object with a Text3D";
    if (std::string fault = picker_.contentFault(); !fault.empty()) return fault;
    if (!LadingSpin) return "LadingSpin: expected the loading spinner object";
    return {};
}

void RunStartMenu::onEnable() {
    picker_.shown();
    if (Text3D* t = coinText.get()) t->text = std::to_string(SavedKeys::TotalCoins.get());
}

void RunStartMenu::onGuiEvent(const GuiEvent& e) { picker_.onGuiEvent(e); }

void RunStartMenu::onFrame() {
    picker_.update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); });
}

void RunStartMenu::MouseDown(Vec3 pointer) { picker_.press(pointer); }

void RunStartMenu::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_.release(pointer);
    if (!obj || obj->name() != kSeaCity) return;
    levelSelection::levelName = kSeaCity;
    if (GameObject* spin = LadingSpin.get()) spin->setActive(true);
    gameObject().setActive(false);
}
