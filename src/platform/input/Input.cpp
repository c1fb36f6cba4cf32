// The Input module: edges, ownership between game and overlay, the drag rule
// and the GUI event dispatch.
#include "platform/input/Input.h"

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"

namespace zel {

// Turns the backend's raw events into button, pointer and axis state for the game, a queue of GUI
// events for behaviours, and a separate list for the overlay. frameStart clears the last frame's
// edges, drains the backend and applies the events in order; guiEvents then delivers what that
// pass queued. An owner is set when a button or the pointer goes down and cleared when it goes up,
// so a press normally ends on the side where it began; blocking moves the game's holds to the
// overlay. A null backend is replaced by a ScriptedInput, since frameStart uses it without a test.
Input::Input(std::unique_ptr<InputBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<ScriptedInput>()) {
    raw_.reserve(64);
    gui_.reserve(64);
    overlay_.reserve(64);
}

Input::~Input() = default;

Input& Input::of(World& world) { return world.requireModule<Input>(); }

void Input::setBackend(std::unique_ptr<InputBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<ScriptedInput>();
}

// The old backend is moved out first, so setBackend cannot destroy it. Button, pointer and axis
// state stays as it was.
std::unique_ptr<InputBackend> Input::exchangeBackend(std::unique_ptr<InputBackend> backend) {
    std::unique_ptr<InputBackend> old = std::move(backend_);
    setBackend(std::move(backend));
    return old;
}

// Null when another kind of backend is installed.
ScriptedInput* Input::scripted() { return dynamic_cast<ScriptedInput*>(backend_.get()); }

// An unknown name or an axis name gives null, which the three key queries below read as false. The
// name is part of the log key, so each wrong name is reported on its own.
const Input::ButtonState* Input::buttonNamed(std::string_view name) const {
    auto id = findControl(name);
    if (!id || !isButton(inputControls()[*id].kind)) {
        Log::errorOnce("input-name:" + std::string(name),
                       "input: \"" + std::string(name) + "\" is not a key or button name");
        return nullptr;
    }
    return &buttons_[*id];
}

// True until the next frameStart clears the edges. A key pressed and released within one frame has
// both down and up set while held is false.
bool Input::keyWentDown(std::string_view name) const {
    const ButtonState* b = buttonNamed(name);
    return b && b->down;
}

bool Input::keyWentUp(std::string_view name) const {
    const ButtonState* b = buttonNamed(name);
    return b && b->up;
}

bool Input::keyHeld(std::string_view name) const {
    const ButtonState* b = buttonNamed(name);
    return b && b->held;
}

float Input::axis(std::string_view name) const {
    auto id = findControl(name);
    if (!id || inputControls()[*id].kind != ControlKind::GamepadAxis) {
        Log::errorOnce("input-name:" + std::string(name),
                       "input: \"" + std::string(name) + "\" is not a gamepad axis name");
        return 0.f;
    }
    // Axis events are still stored while blocked, so the current value is back as soon as the
    // block ends.
    return blocked_ ? 0.f : axes_[*id];
}

// Unblocking does not hand anything back: a key the overlay owns stays its own until it goes up,
// so the game needs a fresh press to see it.
void Input::setBlocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    if (!blocked) return;
    // The overlay takes everything: the game's holds end silently and their ups go to the overlay.
    auto takeOver = [](ButtonState& b) {
        b.held = b.down = b.up = false;
        if (b.owner == Owner::Game) b.owner = Owner::Overlay;
    };
    for (ButtonState& b : buttons_) takeOver(b);
    takeOver(pointer_);
    dragging_ = false;
    gui_.clear();
}

// Covers the buttons' owners and the axes; the pointer and the edges are not part of it.
Input::Held Input::held() const {
    Held h;
    for (std::size_t i = 0; i < kControlCount; ++i) h.owners[i] = static_cast<std::uint8_t>(buttons_[i].owner);
    h.axes = axes_;
    return h;
}

void Input::restoreHeld(const Held& held) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        ButtonState& b = buttons_[i];
        // A byte above Overlay's value becomes None, so the cast cannot produce an owner beyond
        // it.
        b.owner = held.owners[i] <= static_cast<std::uint8_t>(Owner::Overlay) ? static_cast<Owner>(held.owners[i])
                                                                              : Owner::None;
        // A restored hold has no down edge, but its owner lets the later up through applyButton,
        // so keyWentUp still fires.
        b.held = b.owner == Owner::Game;
        b.down = b.up = false;
    }
    axes_ = held.axes;
}

void Input::frameStart(World& world) {
    for (ButtonState& b : buttons_) b.down = b.up = false;
    pointer_.down = pointer_.up = false;
    gui_.clear();
    overlay_.clear();
    raw_.clear();
    backend_->drain(raw_);
    // The tap gets the whole batch, before it is split between game and overlay.
    if (tap_) tap_->drained(raw_);
    double threshold = kDragThreshold * world.screen().dpiScale;
    for (const InputEvent& e : raw_) apply(e, threshold, world.screen().height);
}

void Input::apply(const InputEvent& e, double dragThreshold, int screenHeight) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::PointerMove: applyPointer(e, dragThreshold, screenHeight); break;
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp: applyButton(e); break;
        case InputEvent::Type::Axis:
            // The bound keeps an event with an unknown control from writing past the array.
            if (e.control < axes_.size()) axes_[e.control] = e.value;
            if (blocked_) overlay_.push_back(e);
            break;
    }
}

void Input::applyPointer(const InputEvent& e, double dragThreshold, int screenHeight) {
    Owner& owner = pointer_.owner;
    // The owner counts before the block: a pointer that went down on an overlay keeps going there
    // after unblocking, until its up.
    bool overlays = owner == Owner::Overlay || (owner == Owner::None && blocked_);
    if (e.type == InputEvent::Type::PointerDown && owner != Owner::None) return;  // already down
    if (e.type == InputEvent::Type::PointerUp && owner == Owner::None) return;    // up without a down
    if (overlays) {
        overlay_.push_back(e);
        if (e.type == InputEvent::Type::PointerDown) owner = Owner::Overlay;
        if (e.type == InputEvent::Type::PointerUp) owner = Owner::None;
        return;
    }
    // Overlay events have returned by now, so the game's pointer position stands still while an
    // overlay has the pointer. A move with no button down still updates it but queues no event.
    pointerPosition_ = e.position;
    if (e.type == InputEvent::Type::PointerDown) {
        owner = Owner::Game;
        pointer_.held = pointer_.down = true;
        // Drag distance is measured from here, not from the previous move, so slow movement adds
        // up: with a threshold of 8, three moves of 3 px one way reach 9 and start a drag.
        pressPosition_ = e.position;
        dragging_ = false;
        pushGui(GuiEvent::Type::PointerDown, e.position, screenHeight);
    } else if (e.type == InputEvent::Type::PointerUp) {
        owner = Owner::None;
        pointer_.held = false;
        pointer_.up = true;
        pushGui(GuiEvent::Type::PointerUp, e.position, screenHeight);
    } else if (owner == Owner::Game) {
        // Once past the threshold, every move is a drag until the pointer goes up.
        if (!dragging_ && distance(e.position, pressPosition_) > dragThreshold) dragging_ = true;
        if (dragging_) pushGui(GuiEvent::Type::Drag, e.position, screenHeight);
    }
}

void Input::applyButton(const InputEvent& e) {
    if (e.control >= inputControls().size()) return;
    ButtonState& b = buttons_[e.control];
    bool down = e.type == InputEvent::Type::ButtonDown;
    if (down == (b.owner != Owner::None)) return;  // a repeat, or an up without a down
    bool overlays = b.owner == Owner::Overlay || (b.owner == Owner::None && blocked_);
    if (overlays) {
        overlay_.push_back(e);
        b.owner = down ? Owner::Overlay : Owner::None;
        return;
    }
    b.owner = down ? Owner::Game : Owner::None;
    b.held = down;
    (down ? b.down : b.up) = true;
    const ControlInfo& info = inputControls()[e.control];
    // Other buttons change state only; keys also queue an event.
    if (info.kind == ControlKind::Key) {
        GuiEvent g;
        g.type = down ? GuiEvent::Type::KeyDown : GuiEvent::Type::KeyUp;
        g.key = info.name;
        gui_.push_back(g);
    }
}

void Input::pushGui(GuiEvent::Type type, Vec2 position, int screenHeight) {
    GuiEvent g;
    g.type = type;
    g.position = position;
    // Flips y: on a screen 960 high, y 100 becomes 860.
    g.guiPosition = {position.x, screenHeight - position.y};
    gui_.push_back(g);
}

void Input::guiEvents(World& world) {
    const std::vector<Behaviour*>& list = world.behaviours();
    // Behaviours added by a handler wait for the next call, as the count is fixed here; the loop
    // also checks the live size in case the list shrinks.
    std::size_t n = list.size();
    // By index and by copy: a handler may block input (which clears the list) or add behaviours.
    for (std::size_t i = 0; i < gui_.size(); ++i) {
        GuiEvent e = gui_[i];
        for (std::size_t j = 0; j < n && j < list.size(); ++j) {
            Behaviour* b = list[j];
            if (!b->isActiveAndEnabled() || b->isRemoved()) continue;
            b->onGuiEvent(e);
            // Once a handler blocks input, the remaining behaviours do not get this event either.
            if (blocked_) return;
        }
    }
}

}  // namespace zel
