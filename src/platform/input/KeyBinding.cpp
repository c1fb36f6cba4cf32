// Key, axis and screen-button bindings.
#include "platform/input/KeyBinding.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/GuiEvent.h"
#include "platform/input/Input.h"

namespace zel {

// Turns input into bindings that scenes can set. KeyBinding, KeyToggle and AxisBinding ask the
// world's Input for its edges or axis value in onFrame, while ScreenButton waits for GUI events.
// The contentFault methods check the control names, the threshold and the rectangle, which the
// frame code then uses without checking again. AxisBinding and ScreenButton carry state from one
// call to the next: the side a stick is on, and whether a press began inside.
void KeyBinding::describe(ClassInfo<KeyBinding>& info) {
    FIELD(info, KeyBinding, control);
    FIELD(info, KeyBinding, onDown);
    FIELD(info, KeyBinding, onUp);
}

// Returns an empty string when the settings are usable, else what was expected. The id must be
// tested first, since it indexes the table.
std::string KeyBinding::contentFault() const {
    auto id = findControl(control);
    if (!id || !isButton(inputControls()[*id].kind))
        return "control set to a key or gamepad button name, got \"" + control + "\"";
    return {};
}

void KeyBinding::onFrame() {
    Input& in = Input::of(world());
    // Down comes before up, so a tap that falls between two frames fires both in the order of a
    // press.
    if (in.keyWentDown(control)) onDown.fire();
    if (in.keyWentUp(control)) onUp.fire();
}

void KeyToggle::describe(ClassInfo<KeyToggle>& info) {
    FIELD(info, KeyToggle, control);
    FIELD(info, KeyToggle, target);
}

std::string KeyToggle::contentFault() const {
    auto id = findControl(control);
    if (!id || !isButton(inputControls()[*id].kind))
        return "control set to a key or gamepad button name, got \"" + control + "\"";
    if (!target) return "target: the object the key shows and hides";
    if (target.get() == &gameObject() || gameObject().transform().isChildOf(target->transform()))
        return "target: expected an object other than the toggle and its parents (it would hide itself)";
    return {};
}

void KeyToggle::onFrame() {
    if (!Input::of(world()).keyWentDown(control)) return;
    if (GameObject* t = target.get()) t->setActive(!t->activeSelf());
}

void AxisBinding::describe(ClassInfo<AxisBinding>& info) {
    FIELD(info, AxisBinding, axis);
    FIELD(info, AxisBinding, threshold);
    FIELD(info, AxisBinding, onNegativeDown);
    FIELD(info, AxisBinding, onNegativeUp);
    FIELD(info, AxisBinding, onPositiveDown);
    FIELD(info, AxisBinding, onPositiveUp);
    STATE(info, AxisBinding, side);
}

std::string AxisBinding::contentFault() const {
    auto id = findControl(axis);
    if (!id || inputControls()[*id].kind != ControlKind::GamepadAxis)
        return "axis set to a gamepad axis name, got \"" + axis + "\"";
    // Both ends are shut out: at 0 a centred stick would already count as negative, since 0 <= -0
    // holds.
    if (threshold <= 0 || threshold >= 1) return "threshold between 0 and 1";
    return {};
}

void AxisBinding::onFrame() {
    float v = Input::of(world()).axis(axis);
    // The threshold itself counts as past: with 0.5, a value of 0.5 gives 1, 0.49 gives 0 and -0.5
    // gives -1.
    int now = v <= -threshold ? -1 : (v >= threshold ? 1 : 0);
    if (now == side) return;
    // Leave the old side before entering the new one (a stick flicked across).
    if (side < 0) onNegativeUp.fire();
    if (side > 0) onPositiveUp.fire();
    side = now;
    if (side < 0) onNegativeDown.fire();
    if (side > 0) onPositiveDown.fire();
}

// Gives a side still held its up event, so no down is left without one. With side back at 0, a
// stick still pushed fires its down again at the next onFrame.
void AxisBinding::onDisable() {
    if (side < 0) onNegativeUp.fire();
    if (side > 0) onPositiveUp.fire();
    side = 0;
}

void ScreenButton::describe(ClassInfo<ScreenButton>& info) {
    FIELD(info, ScreenButton, rect);
    FIELD(info, ScreenButton, onClick);
    STATE(info, ScreenButton, pressed);
}

std::string ScreenButton::contentFault() const {
    if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0)
        return "rect as [x, y, width, height] fractions of the screen";
    return {};
}

// Edges count as inside: on a screen 800 wide, the default rect takes gx from 0 to 80.
bool ScreenButton::inside(double gx, double gy) const {
    const Screen& s = world().screen();
    double x = gx / s.width, y = gy / s.height;
    return x >= rect[0] && x <= rect[0] + rect[2] && y >= rect[1] && y <= rect[1] + rect[3];
}

void ScreenButton::onGuiEvent(const GuiEvent& e) {
    if (e.type == GuiEvent::Type::PointerDown) pressed = inside(e.guiPosition.x, e.guiPosition.y);
    if (e.type == GuiEvent::Type::PointerUp) {
        bool click = pressed && inside(e.guiPosition.x, e.guiPosition.y);
        // Cleared wherever the release lands, and before onClick fires, so one press gives at most
        // one click.
        pressed = false;
        if (click) onClick.fire();
    }
}

void registerInputBehaviours() {
    BehaviourRegistry::add<KeyBinding>("KeyBinding");
    BehaviourRegistry::add<AxisBinding>("AxisBinding");
    BehaviourRegistry::add<KeyToggle>("KeyToggle");
    BehaviourRegistry::add<ScreenButton>("ScreenButton");
}

}  // namespace zel
