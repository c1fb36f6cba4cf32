// The quit confirmation's two buttons and its back action.
#include "menus/QuitGame.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace zel;

// Drives a two-button panel through its picker. Each frame onFrame() hands the picker the press,
// release and back callbacks; a release that yields an object reaches MouseUp(), which matches it
// by name and either quits through the world or calls back(). Escape arrives at the same back(),
// so both ways out share its check for a panel to return to.
void QuitGame::describe(ClassInfo<QuitGame>& info) {
    FIELD(info, QuitGame, uiCamera);
    FIELD(info, QuitGame, menuButtonRenders);
    FIELD(info, QuitGame, yesTexture);
    FIELD(info, QuitGame, noTexture);
    FIELD(info, QuitGame, MenuSelection);
    STATE(info, QuitGame, hit);
    STATE(info, QuitGame, isDrag);
}

// The quit confirmation's row of the menus' variants: uiCamera to 500 units,
// a click on every hit, only the button released on looks normal again (as
// part of its action), press before release, Escape goes back.
MenuPicker::Row QuitGame::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::EveryHit;
    o.restore = MenuPicker::Restore::Never;
    o.escape = true;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    static const Ref<MeshRenderer> kNone;
    // With fewer than two renderers, r() gives the address of an empty static Ref instead of
    // indexing past the end: for one entry, r(1) is &kNone. The other addresses point into the
    // vector, so resizing it would invalidate them in a row already built.
    auto r = [this](std::size_t i) { return i < menuButtonRenders.size() ? &menuButtonRenders[i] : &kNone; };
    return {std::move(o),
            {{"YES", "menuButtonRenders[0]", r(0), &yesTexture}, {"NO", "menuButtonRenders[1]", r(1), &noTexture}}};
}

std::string QuitGame::contentFault() const {
    if (menuButtonRenders.size() < 2)
        return "menuButtonRenders: expected 2 renderers, got " + std::to_string(menuButtonRenders.size());
    return picker_.contentFault();
}

void QuitGame::onEnable() { picker_->shown(); }

void QuitGame::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void QuitGame::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { back(); });
}

void QuitGame::MouseDown(Vec3 pointer) { picker_->press(pointer); }

void QuitGame::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    if (obj->name() == "YES") {
        // Restore::Never leaves the look to this action, so it is reset before quitting.
        picker_->showLook("YES", false);
        world().quit();
    } else if (obj->name() == "NO") {
        picker_->showLook("NO", false);
        back();
    }
}

void QuitGame::back() {
    GameObject* menu = MenuSelection.get();
    // Tested before either panel changes; otherwise the confirmation could hide with nothing shown
    // in its place.
    if (!menu) {
        Log::errorOnce("QuitGame.MenuSelection", "QuitGame: no panel to return to; the confirmation stays");
        return;
    }
    menu->setActive(true);
    gameObject().setActive(false);
}
