// How every menu (and the run screen) reacts to the pointer: buttons are 3D
// colliders in front of a camera, told apart by their object names, each with
// a normal and a pressed texture. A menu behaviour owns one picker (held in a
// LazyMenuPicker, below), lists its buttons once as rows, and gives its own
// row of the menus' variants as Options (camera and range, which hits click,
// when normal looks return, the drag test, the order of release and press,
// Escape). The behaviour's onFrame calls update() with its press, release and
// back handlers; the handlers call press() and release() for the common steps
// and act on the object returned.
//
// A panel ignores every pointer and key edge in the frame it was shown
// (the owner's onEnable calls shown()), so one release or one Escape never
// acts in two panels: the panel that hid itself and the one it showed.
// Inner panels (shown and hidden inside the owner's, like the run screen's
// pause and end panels) follow the same rule for the buttons they hold.
//
// Keys and gamepad (Options::keyFocus): the arrows, the d-pad or the left stick move a visible
// focus (the button grows a little) between the buttons of the owner's panel:
// every active object with an enabled collider under the owner's object.
// Return or A goes down and up on the focused button through the owner's own
// press and release handlers, so a key press is a click at the button's
// place. Escape or B is the back action wherever the options give one. A
// button that picks for itself inside such a panel (its own picker, no keys
// of its own) takes Return / A too when the panel's focus is on it, and so
// does one wired by a PointerBinding (its bindings fire as the pointer's).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class World;
class Camera;
class Input;
class MeshRenderer;
class Texture;
struct GuiEvent;
}  // namespace zel

class MenuPicker {
public:
    // One button look: several rows may share a name (two retry buttons, both
    // pressed whichever was hit).
    struct Button {
        std::string_view name;  // the object name a pick compares with
        const char* field;      // the renderer's field, named in content faults
        const zel::Ref<zel::MeshRenderer>* renderer;
        const std::vector<std::string>* textures;  // [0] normal, [1] pressed (art names)
        bool clicks = true;                        // Click::ClickingButtons: a press on it clicks
        bool pressedOnHit = true;                  // false: the owner decides when it looks pressed
        bool normalOnRelease = true;               // every release shows it normal (Restore)
    };

    enum class Click { EveryHit, ClickingButtons };
    enum class Restore { BeforeDragTest, WhenNotDragging, Never };  // Never: the action does it
    enum class Order { PressThenRelease, ReleaseThenPress };

    struct Options {
        const zel::Ref<zel::Camera>* camera = nullptr;
        const char* cameraField = "camera";  // named in content faults
        double range = 500.0;                // PhysicsWorld::kUnlimited for none
        Click click = Click::EveryHit;
        Restore restore = Restore::BeforeDragTest;
        bool dragTest = true;  // a release that ends a drag takes no action
        Order order = Order::PressThenRelease;
        bool escape = false;    // Escape (or gamepad B) going up runs the back handler
        bool keyFocus = false;  // arrows / d-pad focus, Return / A presses (see above)
        std::vector<const zel::Ref<zel::GameObject>*> innerPanels;
        // The owner's own fields of these names, kept up to date when given.
        bool* isDrag = nullptr;
        zel::Ref<zel::GameObject>* hit = nullptr;
    };

    // A menu's whole row: its options and its buttons.
    struct Row {
        Options options;
        std::vector<Button> buttons;
    };

    using PointerHandler = std::function<void(zel::Vec3)>;

    MenuPicker(zel::Behaviour& owner, Options options, std::vector<Button> buttons);

    // From the owner's onEnable: this frame's edges are not for this panel;
    // the key focus starts afresh.
    void shown();
    // From the owner's onGuiEvent: the engine's drag rule sets the drag flag.
    void onGuiEvent(const zel::GuiEvent& e);
    // From the owner's onFrame: polls the edges in the options' order and
    // calls the owner's press and release handlers, and back on Escape.
    void update(const PointerHandler& press, const PointerHandler& release, const std::function<void()>& back = {});
    // False in the frame the panel was shown: key edges the owner reads itself wait too.
    bool edgesLive() const;

    // Picks; clicks as the options say; shows the pressed look of the buttons
    // of that name. The object hit, or null (nothing, or a button of an inner
    // panel shown this frame).
    zel::GameObject* press(zel::Vec3 pointer);
    // Restores normal looks as the options say; null after a drag (with the
    // drag test); else picks as press() does.
    zel::GameObject* release(zel::Vec3 pointer);

    void showLook(std::string_view name, bool pressed);
    // Any look on a renderer (an art texture name); a missing renderer is skipped.
    static void showTexture(zel::World& world, zel::MeshRenderer* renderer, const std::string& texture);
    void showAllNormal();
    bool isDrag() const { return isDrag_; }
    // The button the keys focus, or null.
    zel::GameObject* focused() const;
    // Without Options::keyFocus: the keys move a focus among the buttons under
    // this one panel (the run screen's pause or results), none when null. A new panel
    // starts without a focus.
    void setFocusPanel(zel::GameObject* panel);

    // A button's renderer missing, or its texture pair not two known textures.
    std::string contentFault() const;
    // The same check before a picker exists (LazyMenuPicker::contentFault).
    static std::string contentFault(zel::World& world, const Options& options, const std::vector<Button>& buttons);

private:
    zel::GameObject* pick(zel::Vec3 pointer);
    bool inFreshInnerPanel(zel::GameObject& obj) const;
    void sampleInnerPanels();
    void setDrag(bool drag);
    void setLook(const Button& b, bool pressed);
    void playClick();
    void updateFocus(const PointerHandler& press, const PointerHandler& release);
    void keyClick(zel::GameObject& focus, const PointerHandler& press, const PointerHandler& release);
    zel::GameObject* focusedButton() const;
    bool isOwnButton(const zel::GameObject& obj) const;
    void moveFocus(zel::Vec3 direction);
    void moveFocusByStick(const zel::Input& in);
    void setFocus(zel::GameObject* obj);
    std::vector<zel::GameObject*> focusable() const;
    bool screenPoint(zel::GameObject& obj, zel::Vec3& at) const;

    zel::Behaviour& owner_;
    Options options_;
    std::vector<Button> buttons_;
    // Every button's looks, normal and pressed, built with the picker and held
    // while it lives: a press shows a look already made (a pressed look built
    // at the press would cost that frame its painting and the heap).
    std::vector<std::shared_ptr<zel::Texture>> looks_;
    std::uint64_t shownFrame_ = UINT64_MAX;
    std::vector<bool> innerSeen_;  // each inner panel shown at the end of the last update
    bool isDrag_ = false;
    zel::Ref<zel::GameObject> focus_;
    zel::Ref<zel::GameObject> focusPanel_;
    zel::Vec3 focusScale_;      // the focused button's own scale, given back when it loses focus
    bool keyPressing_ = false;  // Return / A went down on the focus in this panel
    // The button the keys focus in whichever panel shows a focus; a picker
    // without keys of its own clicks its button when that is the one.
    static inline zel::Ref<zel::GameObject> keyFocusAnywhere_;
    int stickSide_[2] = {0, 0};  // the left stick's x and y: -1, 0 or 1, the side it was pushed to
};

// How a menu holds its picker: it gives its row by one member function and
// keeps one of these. The picker is built from the row the first time it is
// used (the owner's onEnable or first frame, after the scene has filled the
// lists the buttons point into) and kept; the content check reads a fresh row
// and builds nothing, so a const check needs no picker.
class LazyMenuPicker {
public:
    template <class Owner>
    LazyMenuPicker(Owner& owner, MenuPicker::Row (Owner::*row)())
        : owner_(owner), row_([&owner, row] { return (owner.*row)(); }) {}

    MenuPicker& get();
    MenuPicker* operator->() { return &get(); }
    // MenuPicker::contentFault of the owner's row as it stands now.
    std::string contentFault() const;

private:
    zel::Behaviour& owner_;
    std::function<MenuPicker::Row()> row_;
    std::optional<MenuPicker> picker_;
};
