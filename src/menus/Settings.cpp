// The settings toggles, their looks and the sound controller's re-evaluation.
#include "menus/Settings.h"

#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/art/ArtLibrary.h"
#include "services/SoundController.h"

using namespace zel;

namespace {
// Gives an empty string when the pair is sound, otherwise the first fault found, prefixed with the
// field's name. The size must be exactly two because the looks are picked by index: showState
// takes 0 for off and 1 for on, and "Back" and "MORE" take 0 for normal and 1 for pressed.
std::string pairFault(const std::vector<std::string>& looks, const char* field, ArtLibrary& art) {
    if (looks.size() != 2) return std::string(field) + ": needs two texture names";
    for (const std::string& t : looks)
        if (!art.hasTexture(t)) return std::string(field) + ": no texture named \"" + t + "\"";
    return {};
}
}  // namespace

// The settings' row of the menus' variants: the "UICamera" camera to 500
// units, never a click, no general restore, the drag test, press before
// release, Escape goes back. No button rows: the toggles' pressed looks are
// single textures and their release shows the new state, so this panel sets
// every look itself.
MenuPicker::Row Settings::pickerRow() {
    MenuPicker::Options o;
    // The row holds the address of the field, not the camera it refers to now, so onFirstActive
    // can replace uiCamera without building a new row.
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::Never;
    o.escape = true;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    // The button list stays empty, so MouseDown and MouseUp must match the picked object by name
    // and change its look themselves.
    return {std::move(o), {}};
}

void Settings::describe(ClassInfo<Settings>& info) {
    STATIC(info, Settings, Instance);
    FIELD(info, Settings, uiCamera);
    FIELD(info, Settings, menuButtonRenders);
    FIELD(info, Settings, vibrateBtn);
    FIELD(info, Settings, musicTexture);
    FIELD(info, Settings, sfxTexture);
    FIELD(info, Settings, vibrateTexture);
    FIELD(info, Settings, SFX_status_image);
    FIELD(info, Settings, MUSIC_status_image);
    FIELD(info, Settings, Vibrate_status_image);
    FIELD(info, Settings, backTexture);
    FIELD(info, Settings, menuBack);
    FIELD(info, Settings, morePanel);
    FIELD(info, Settings, moreTexture);
    STATE(info, Settings, hit);
    STATE(info, Settings, isDrag);
}

// The camera is not checked: "UICamera" replaces it when the panel opens.
std::string Settings::contentFault() const {
    // More than three is accepted, since only indexes 0 to 2 are used here. The loop below relies
    // on this test for its indexing.
    if (menuButtonRenders.size() < 3)
        return "menuButtonRenders: expected 3 renderers, got " + std::to_string(menuButtonRenders.size());
    for (std::size_t i = 0; i < 3; ++i)
        if (!menuButtonRenders[i])
            return "menuButtonRenders[" + std::to_string(i) + "]: expected an object with a MeshRenderer";
    if (!vibrateBtn) return "vibrateBtn: expected an object with a MeshRenderer";
    ArtLibrary& art = ArtLibrary::of(world());
    // The pressed looks are single names, so each is looked up directly; the on/off and
    // normal/pressed pairs go through pairFault below.
    for (const auto& [t, field] : {std::pair{&musicTexture, "musicTexture"}, std::pair{&sfxTexture, "sfxTexture"},
                                   std::pair{&vibrateTexture, "vibrateTexture"}})
        if (!art.hasTexture(*t)) return std::string(field) + ": no texture named \"" + *t + "\"";
    for (const auto& [looks, field] :
         {std::pair{&SFX_status_image, "SFX_status_image"}, std::pair{&MUSIC_status_image, "MUSIC_status_image"},
          std::pair{&Vibrate_status_image, "Vibrate_status_image"}, std::pair{&backTexture, "backTexture"}})
        if (std::string f = pairFault(*looks, field, art); !f.empty()) return f;
    // The second page is optional: without morePanel neither the "MORE" button nor moreTexture is
    // checked, and the handlers test both again before using them.
    if (morePanel && !gameObject().transform().find("MORE"))
        return "morePanel: expected a \"MORE\" button under the panel";
    if (morePanel) return pairFault(moreTexture, "moreTexture", art);
    return {};
}

void Settings::onEnable() { picker_->shown(); }

void Settings::onFirstActive() {
    Instance = this;
    if (GameObject* ui = world().findByName("UICamera"))
        if (Camera* cam = ui->get<Camera>()) uiCamera = cam;
    // Must come before the looks are set: an absent key reads as 0 and would show vibration as
    // off. The test is has(), not a zero value, so a saved 0, the player's choice of off, is kept.
    // Sound and Music get no such default here and show off while absent.
    if (!SavedKeys::VibateDevice.has()) SavedKeys::VibateDevice.set(1);
    showState(renderer(0), SFX_status_image, SavedKeys::Sound.get() != 0);
    showState(renderer(1), MUSIC_status_image, SavedKeys::Music.get() != 0);
    showState(vibrateBtn.get(), Vibrate_status_image, SavedKeys::VibateDevice.get() != 0);
}

void Settings::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void Settings::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { back(); });
}

// Null when the index is out of range or the reference is empty, so callers need no bounds check
// of their own.
MeshRenderer* Settings::renderer(std::size_t i) const {
    return i < menuButtonRenders.size() ? menuButtonRenders[i].get() : nullptr;
}

// A list too short for the wanted state leaves the current look in place: with one entry, off
// (index 0) is shown and on (index 1) is skipped.
void Settings::showState(MeshRenderer* r, const std::vector<std::string>& looks, bool on) {
    const std::size_t i = on ? 1 : 0;
    if (i < looks.size()) MenuPicker::showTexture(world(), r, looks[i]);
}

// A press only changes looks; no key is written and no panel switched until MouseUp gets an object
// from the picker.
void Settings::MouseDown(Vec3 pointer) {
    GameObject* obj = picker_->press(pointer);
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "SFX") MenuPicker::showTexture(world(), renderer(0), sfxTexture);
    else if (name == "MUSIC") MenuPicker::showTexture(world(), renderer(1), musicTexture);
    else if (name == "VIBRATE") MenuPicker::showTexture(world(), vibrateBtn.get(), vibrateTexture);
    else if (name == "Back" && backTexture.size() == 2) MenuPicker::showTexture(world(), renderer(2), backTexture[1]);
    else if (name == "MORE" && moreTexture.size() == 2)
        MenuPicker::showTexture(world(), obj->get<MeshRenderer>(), moreTexture[1]);
}

void Settings::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    const std::string& name = obj->name();
    // The toggles need no separate step to undo the pressed look, since toggle() replaces it with
    // the new state's.
    if (name == "SFX") {
        toggle(SavedKeys::Sound, renderer(0), SFX_status_image);
    } else if (name == "MUSIC") {
        toggle(SavedKeys::Music, renderer(1), MUSIC_status_image);
    } else if (name == "VIBRATE") {
        toggle(SavedKeys::VibateDevice, vibrateBtn.get(), Vibrate_status_image);
    } else if (name == "Back") {
        // The normal look goes back before the panel is hidden, because the picker is set never to
        // restore looks and the button would still look pressed on the next opening.
        if (backTexture.size() == 2) MenuPicker::showTexture(world(), renderer(2), backTexture[0]);
        back();
    } else if (name == "MORE") {
        if (moreTexture.size() == 2) MenuPicker::showTexture(world(), obj->get<MeshRenderer>(), moreTexture[0]);
        // Without a second page the settings stay up; hiding them regardless would leave no panel
        // in their place.
        if (GameObject* more = morePanel.get()) {
            more->setActive(true);
            gameObject().setActive(false);
        }
    }
}

// 0 or absent turns on; any other value (a stored 2 too) turns off. Vibration
// is read when the device vibrates, yet its toggle re-evaluates the sound as
// the other two do.
void Settings::toggle(const SavedKeys::IntKey& key, MeshRenderer* r, const std::vector<std::string>& looks) {
    // An unreadable saved value also reads as 0, so it turns on and is overwritten with 1. A
    // stored 2 goes to 0, and the next release makes it 1.
    const bool on = key.get() == 0;
    key.set(on ? 1 : 0);
    showState(r, looks, on);
    // The call carries no value, so the key has to be written before it.
    if (SoundController* s = SoundController::Static.get()) s->OnValueChanged_Sound();
}

// Shared by the "Back" button and Escape. The return panel is looked up first, so when it is
// missing nothing has been hidden yet.
void Settings::back() {
    GameObject* menu = menuBack.get();
    if (!menu) {
        Log::errorOnce("Settings.menuBack", "Settings: no panel to return to; the settings stay");
        return;
    }
    menu->setActive(true);
    gameObject().setActive(false);
}
