// Menu pointer picking: the edges in the menu's order, the frame-shown rule,
// the pick through the menu's camera, the click, the looks and the drag flag.
#include "menus/MenuPicker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/GuiEvent.h"
#include "platform/input/Input.h"
#include "platform/picking/Picking.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/art/ArtLibrary.h"
#include "services/SoundController.h"

using namespace zel;

MenuPicker::MenuPicker(Behaviour& owner, Options options, std::vector<Button> buttons)
    : owner_(owner),
      options_(std::move(options)),
      buttons_(std::move(buttons)),
      innerSeen_(options_.innerPanels.size(), false) {}

void MenuPicker::shown() { shownFrame_ = owner_.world().clock().frameCount(); }

bool MenuPicker::edgesLive() const { return owner_.world().clock().frameCount() != shownFrame_; }

void MenuPicker::onGuiEvent(const GuiEvent& e) { setDrag(e.type == GuiEvent::Type::Drag); }

void MenuPicker::setDrag(bool drag) {
    isDrag_ = drag;
    if (options_.isDrag) *options_.isDrag = drag;
}

void MenuPicker::update(const PointerHandler& press, const PointerHandler& release, const std::function<void()>& back) {
    // Shown during this frame (by the panel that hid itself on this very
    // release or Escape, or by a timer): these edges were not meant for it.
    if (edgesLive()) {
        const Input& in = Input::of(owner_.world());
        const Vec3 at{in.pointerPosition().x, in.pointerPosition().y, 0};
        const bool down = in.pointerWentDown() && press;
        const bool up = in.pointerWentUp() && release;
        if (options_.order == Order::PressThenRelease) {
            if (down) press(at);
            if (up) release(at);
        } else {
            if (up) release(at);
            if (down) press(at);
        }
        if (options_.escape && back && in.keyWentUp("Escape")) back();
    }
    sampleInnerPanels();
}

GameObject* MenuPicker::press(Vec3 pointer) {
    GameObject* obj = pick(pointer);
    if (!obj) return nullptr;
    bool clicked = options_.click == Click::EveryHit;
    for (const Button& b : buttons_) {
        if (b.name != obj->name()) continue;
        clicked = clicked || b.clicks;
        if (b.pressedOnHit) setLook(b, true);
    }
    if (clicked) playClick();
    return obj;
}

GameObject* MenuPicker::release(Vec3 pointer) {
    if (options_.restore == Restore::BeforeDragTest) showAllNormal();
    if (options_.dragTest && isDrag_) return nullptr;
    if (options_.restore == Restore::WhenNotDragging) showAllNormal();
    return pick(pointer);
}

GameObject* MenuPicker::pick(Vec3 pointer) {
    Camera* cam = options_.camera ? options_.camera->get() : nullptr;
    if (!cam) {
        Log::errorOnce("MenuPicker.camera." + owner_.gameObject().name(),
                       owner_.className() + " on \"" + owner_.gameObject().name() + "\": its camera is gone");
        return nullptr;
    }
    GameObject* obj = pickAt(owner_.world(), *cam, pointer.x, pointer.y, options_.range);
    if (obj && inFreshInnerPanel(*obj)) obj = nullptr;
    if (options_.hit) *options_.hit = obj;
    return obj;
}

// An inner panel that was hidden at the end of the last update and is shown
// now appeared during this frame.
bool MenuPicker::inFreshInnerPanel(GameObject& obj) const {
    for (std::size_t i = 0; i < options_.innerPanels.size(); ++i) {
        GameObject* panel = options_.innerPanels[i]->get();
        if (!panel || innerSeen_[i] || !panel->activeInHierarchy()) continue;
        for (Transform* t = &obj.transform(); t; t = t->parent())
            if (&t->gameObject() == panel) return true;
    }
    return false;
}

void MenuPicker::sampleInnerPanels() {
    for (std::size_t i = 0; i < options_.innerPanels.size(); ++i) {
        GameObject* panel = options_.innerPanels[i]->get();
        innerSeen_[i] = panel && panel->activeInHierarchy();
    }
}

void MenuPicker::showLook(std::string_view name, bool pressed) {
    for (const Button& b : buttons_)
        if (b.name == name) setLook(b, pressed);
}

void MenuPicker::showAllNormal() {
    for (const Button& b : buttons_)
        if (b.normalOnRelease) setLook(b, false);
}

void MenuPicker::setLook(const Button& b, bool pressed) {
    MeshRenderer* mr = b.renderer->get();
    const std::size_t i = pressed ? 1 : 0;
    if (!mr || b.textures->size() <= i) return;
    mr->material(0).mainTexture = ArtLibrary::of(owner_.world()).texture((*b.textures)[i]);
}

void MenuPicker::playClick() {
    if (SoundController* s = SoundController::Static.get()) s->playSound(SoundController::SFX_Sounds::clickSound);
}

std::string MenuPicker::contentFault() const {
    if (!options_.camera || !*options_.camera)
        return std::string(options_.cameraField) + ": expected an object with a Camera";
    ArtLibrary& art = ArtLibrary::of(owner_.world());
    for (const Button& b : buttons_) {
        const std::string field = b.field;
        if (!*b.renderer) return field + ": expected an object with a MeshRenderer";
        if (b.textures->size() != 2) return field + ": its texture pair needs two names (normal, pressed)";
        for (const std::string& t : *b.textures)
            if (!art.hasTexture(t)) return field + ": no texture named \"" + t + "\"";
    }
    return {};
}
