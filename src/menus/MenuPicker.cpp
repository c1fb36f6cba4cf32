// Menu pointer picking: the edges in the menu's order, the frame-shown rule,
// the pick through the menu's camera, the click, the looks and the drag flag;
// and the keys' focus, which presses through the same handlers.
#include "menus/MenuPicker.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/GuiEvent.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/picking/Picking.h"
#include "platform/picking/PointerBinding.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/art/ArtLibrary.h"
#include "services/SoundController.h"

using namespace zel;

namespace {
constexpr double kFocusGrowth = 1.12;  // the focused button's scale over its own
// Back keys act when they go up, while press keys are read on both edges to mimic a pointer's
// press and release.
constexpr std::string_view kBackKeys[] = {"Escape", "GamepadB"};
constexpr std::string_view kPressKeys[] = {"Return", "GamepadA"};
struct FocusMove {
    std::string_view key;
    Vec3 direction;  // on the screen, y up
};
constexpr FocusMove kFocusMoves[] = {
    {"Up", {0, 1, 0}},
    {"Down", {0, -1, 0}},
    {"Left", {-1, 0, 0}},
    {"Right", {1, 0, 0}},
    {"GamepadDpadUp", {0, 1, 0}},
    {"GamepadDpadDown", {0, -1, 0}},
    {"GamepadDpadLeft", {-1, 0, 0}},
    {"GamepadDpadRight", {1, 0, 0}},
};

template <std::size_t N>
bool anyUp(const Input& in, const std::string_view (&keys)[N]) {
    for (auto k : keys)
        if (in.keyWentUp(k)) return true;
    return false;
}
template <std::size_t N>
bool anyDown(const Input& in, const std::string_view (&keys)[N]) {
    for (auto k : keys)
        if (in.keyWentDown(k)) return true;
    return false;
}
}  // namespace

MenuPicker::MenuPicker(Behaviour& owner, Options options, std::vector<Button> buttons)
    : owner_(owner),
      options_(std::move(options)),
      buttons_(std::move(buttons)),
      innerSeen_(options_.innerPanels.size(), false) {
    ArtLibrary& art = ArtLibrary::of(owner_.world());
    for (const Button& b : buttons_)
        if (b.textures)
            for (const std::string& name : *b.textures)
                if (art.hasTexture(name)) looks_.push_back(art.texture(name));  // a missing one is a content fault
}

// Besides recording the frame, this gives a grown button its own scale back and forgets a
// half-finished key press, so a Return held since before the panel appeared does nothing when it
// goes up.
void MenuPicker::shown() {
    shownFrame_ = owner_.world().clock().frameCount();
    setFocus(nullptr);
    keyPressing_ = false;
}

GameObject* MenuPicker::focused() const { return focus_.get(); }

void MenuPicker::setFocusPanel(GameObject* panel) {
    if (panel == focusPanel_.get()) return;
    focusPanel_ = panel;
    setFocus(nullptr);
    keyPressing_ = false;
}

// shownFrame_ starts at UINT64_MAX, so edges count as live until shown() is first called.
bool MenuPicker::edgesLive() const { return owner_.world().clock().frameCount() != shownFrame_; }

// Each event rewrites the flag: a Drag sets it and an event of another type clears it.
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
        if (down) setFocus(nullptr);  // the pointer takes over from the keys
        if (options_.order == Order::PressThenRelease) {
            if (down) press(at);
            if (up) release(at);
        } else {
            if (up) release(at);
            if (down) press(at);
        }
        if (options_.keyFocus || focusPanel_) updateFocus(press, release);
        else if (GameObject* f = focusedButton()) keyClick(*f, press, release);
        else keyPressing_ = false;
        if (options_.escape && back && anyUp(in, kBackKeys)) back();
    }
    sampleInnerPanels();
}

GameObject* MenuPicker::press(Vec3 pointer) {
    GameObject* obj = pick(pointer);
    if (!obj) return nullptr;
    // The click is gathered in a flag, so two rows sharing the hit name play one sound. With
    // ClickingButtons, a hit on an object that has no row is silent but is still returned.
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
    // BeforeDragTest restores the looks even when the release ends a drag; WhenNotDragging leaves
    // them pressed in that case, because the drag test returns first. That return also skips
    // pick(), so the owner's hit field keeps its previous value.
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
    // The refusal comes before the hit field is written, so the owner sees null there as well as
    // in the result.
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
        // Walks from the object up to its root, so both the panel itself and anything nested at
        // any depth below it match.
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
    const std::size_t i = pressed ? 1 : 0;
    // A texture list too short for the wanted look leaves the renderer as it is instead of reading
    // past the end.
    if (b.textures->size() > i) showTexture(owner_.world(), b.renderer->get(), (*b.textures)[i]);
}

void MenuPicker::showTexture(World& world, MeshRenderer* renderer, const std::string& texture) {
    if (renderer) renderer->material(0).mainTexture = ArtLibrary::of(world).texture(texture);
}

void MenuPicker::playClick() {
    if (SoundController* s = SoundController::Static.get()) s->playSound(SoundController::SFX_Sounds::clickSound);
}

// --- keys and gamepad -------------------------------------------------------------------

// The left stick moves like the d-pad: one move each time it is pushed past
// the threshold on an axis; it must come back near the middle before that
// axis moves again (so a held stick is one move, as a held d-pad is).
void MenuPicker::moveFocusByStick(const Input& in) {
    constexpr float kPushed = 0.5f, kBack = 0.3f;
    const std::string_view axes[] = {"GamepadLeftX", "GamepadLeftY"};
    for (int i = 0; i < 2; ++i) {
        const float v = in.axis(axes[i]);
        if (std::abs(v) < kBack) stickSide_[i] = 0;
        if (std::abs(v) < kPushed) continue;
        const int side = v > 0 ? 1 : -1;
        if (side == stickSide_[i]) continue;
        stickSide_[i] = side;
        moveFocus(i == 0 ? Vec3{static_cast<double>(side), 0, 0} : Vec3{0, static_cast<double>(side), 0});
    }
}

void MenuPicker::updateFocus(const PointerHandler& press, const PointerHandler& release) {
    const Input& in = Input::of(owner_.world());
    GameObject* f = focus_.get();
    if (f && !f->activeInHierarchy()) setFocus(f = nullptr);
    for (const FocusMove& m : kFocusMoves)
        if (in.keyWentDown(m.key)) moveFocus(m.direction);
    moveFocusByStick(in);
    if (!f) {
        if (anyDown(in, kPressKeys)) moveFocus(Vec3::zero());  // the first press only shows where the focus is
        return;
    }
    keyClick(*f, press, release);
}

// Return / A down and up on a focused button: a click at its place through the
// handlers given, as the pointer's would be.
void MenuPicker::keyClick(GameObject& f, const PointerHandler& press, const PointerHandler& release) {
    const Input& in = Input::of(owner_.world());
    const bool down = anyDown(in, kPressKeys), up = anyUp(in, kPressKeys);
    // A button wired by a binding (GHOST in the settings, REPLAY and the
    // game-services buttons) gets it fired as the pointer's would be.
    PointerBinding* binding = f.get<PointerBinding>();
    Vec3 at;
    const bool placed = screenPoint(f, at);
    if (!placed && !binding) return;
    if (down && ((placed && press) || binding)) {
        setDrag(false);  // a key press never ends a drag
        keyPressing_ = true;
        if (placed && press) press(at);
        if (binding) binding->onPointerDown.fire();
    }
    if (up && keyPressing_) {
        keyPressing_ = false;
        setDrag(false);
        if (placed && release) release(at);
        if (binding) binding->onPointerUp.fire();
    }
}

// To the nearest button that way, a button straight on counting nearer than
// one off to the side; no button that way keeps the focus. With no focus yet,
// any move focuses the first button in scene order.
void MenuPicker::moveFocus(Vec3 direction) {
    const std::vector<GameObject*> all = focusable();
    GameObject* from = focus_.get();
    Vec3 origin;
    // The first button is also the fallback when the old focus has no usable screen position to
    // measure from.
    if (!from || !screenPoint(*from, origin)) {
        if (!all.empty()) setFocus(all.front());
        return;
    }
    GameObject* best = nullptr;
    double bestScore = 0;
    for (GameObject* o : all) {
        Vec3 p;
        if (o == from || !screenPoint(*o, p)) continue;
        const Vec3 d{p.x - origin.x, p.y - origin.y, 0};
        const double along = d.x * direction.x + d.y * direction.y;
        const double side = std::abs(d.x * direction.y - d.y * direction.x);
        // Buttons behind, level with or at most one screen unit ahead of the focus are no
        // candidates.
        if (along <= 1.0) continue;
        // Sideways distance counts double. Moving right, a button at offset (100, 0) scores 100
        // and one at (60, 30) scores 60 + 2 * 30 = 120, so the straight one wins although the
        // other is closer. On a tie the earlier button in scene order stays.
        const double score = along + 2.0 * side;
        if (!best || score < bestScore) best = o, bestScore = score;
    }
    if (best) setFocus(best);
}

void MenuPicker::setFocus(GameObject* obj) {
    if (GameObject* old = focus_.get(); old && old != obj) old->transform().setLocalScale(focusScale_);
    if (obj) keyFocusAnywhere_ = obj;
    else if (keyFocusAnywhere_.get() == focus_.get()) keyFocusAnywhere_ = nullptr;
    if (!obj || obj == focus_.get()) {
        focus_ = obj;
        return;
    }
    focus_ = obj;
    focusScale_ = obj->transform().localScale();
    obj->transform().setLocalScale(focusScale_ * kFocusGrowth);
}

std::vector<GameObject*> MenuPicker::focusable() const {
    std::vector<GameObject*> out;
    GameObject* panel = focusPanel_.get();
    std::vector<Transform*> open{&(panel ? *panel : owner_.gameObject()).transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        GameObject& o = t->gameObject();
        if (!o.activeInHierarchy() || o.isDestroyed()) continue;
        if (BoxCollider* c = o.get<BoxCollider>(); c && c->enabled()) out.push_back(&o);
        // Children pushed last-first, so they come out in scene order.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) open.push_back(*it);
    }
    return out;
}

// A button of this picker's own that another panel's keys focus (FREECOINS,
// which picks for itself inside the garage): the pointer reaches both pickers,
// so Return / A must too, or the focus would land on a button it cannot start.
bool MenuPicker::isOwnButton(const GameObject& obj) const {
    for (const Button& b : buttons_)
        if (b.name == obj.name()) return true;
    return false;
}

GameObject* MenuPicker::focusedButton() const {
    GameObject* f = keyFocusAnywhere_.get();
    if (!f || !f->activeInHierarchy() || f->isDestroyed()) return nullptr;
    if (!isOwnButton(*f)) return nullptr;
    for (Transform* t = &f->transform(); t; t = t->parent())
        if (&t->gameObject() == &owner_.gameObject()) return f;
    return nullptr;
}

bool MenuPicker::screenPoint(GameObject& obj, Vec3& at) const {
    Camera* cam = options_.camera ? options_.camera->get() : nullptr;
    if (!cam) return false;
    at = cam->worldToScreenPoint(obj.transform().position());
    // A point with z at or below 0 is not in front of the camera, so its x and y are not used.
    return at.z > 0;
}

std::string MenuPicker::contentFault() const { return contentFault(owner_.world(), options_, buttons_); }

// Returns the first fault found, with the camera checked before the rows, or an empty text when
// there is none. Rows are checked in order, each one's renderer before its textures.
std::string MenuPicker::contentFault(World& world, const Options& options, const std::vector<Button>& buttons) {
    if (!options.camera || !*options.camera)
        return std::string(options.cameraField) + ": expected an object with a Camera";
    ArtLibrary& art = ArtLibrary::of(world);
    for (const Button& b : buttons) {
        const std::string field = b.field;
        if (!*b.renderer) return field + ": expected an object with a MeshRenderer";
        // Exactly two names are required here, although setLook() itself would tolerate a shorter
        // list by skipping the look.
        if (b.textures->size() != 2) return field + ": its texture pair needs two names (normal, pressed)";
        for (const std::string& t : *b.textures)
            if (!art.hasTexture(t)) return field + ": no texture named \"" + t + "\"";
    }
    return {};
}

MenuPicker& LazyMenuPicker::get() {
    if (!picker_) {
        MenuPicker::Row row = row_();
        picker_.emplace(owner_, std::move(row.options), std::move(row.buttons));
    }
    return *picker_;
}

std::string LazyMenuPicker::contentFault() const {
    const MenuPicker::Row row = row_();
    return MenuPicker::contentFault(owner_.world(), row.options, row.buttons);
}
