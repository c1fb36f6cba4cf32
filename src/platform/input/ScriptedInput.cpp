// The scripted input backend.
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace zel {

namespace {
// Keeps scripted events in a queue until the next drain. Each pointer, button or axis call builds
// one InputEvent and appends it, and drain hands them over in call order. It does not track what
// is down, so a repeated down or a stray up is queued as given and left for Input to drop. Names
// are checked when the call is made, and the bool result says whether an event was queued.
InputEvent pointerEvent(InputEvent::Type type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    return e;
}
}  // namespace

void ScriptedInput::pointerDown(double x, double y) {
    queue_.push_back(pointerEvent(InputEvent::Type::PointerDown, x, y));
}
void ScriptedInput::pointerMove(double x, double y) {
    queue_.push_back(pointerEvent(InputEvent::Type::PointerMove, x, y));
}
void ScriptedInput::pointerUp(double x, double y) { queue_.push_back(pointerEvent(InputEvent::Type::PointerUp, x, y)); }

bool ScriptedInput::keyDown(std::string_view name) { return button(name, InputEvent::Type::ButtonDown, false); }
bool ScriptedInput::keyUp(std::string_view name) { return button(name, InputEvent::Type::ButtonUp, false); }
bool ScriptedInput::gamepadButtonDown(std::string_view name) {
    return button(name, InputEvent::Type::ButtonDown, true);
}
bool ScriptedInput::gamepadButtonUp(std::string_view name) { return button(name, InputEvent::Type::ButtonUp, true); }

bool ScriptedInput::button(std::string_view name, InputEvent::Type type, bool gamepadOnly) {
    auto id = findControl(name);
    // An unknown name borrows the axis kind, which avoids reading an empty id and is refused below
    // in any case.
    ControlKind kind = id ? inputControls()[*id].kind : ControlKind::GamepadAxis;
    // "Space" passes for keyDown but not for gamepadButtonDown; "GamepadLeftX" is refused by both.
    if (!id || !isButton(kind) || (gamepadOnly && kind != ControlKind::GamepadButton)) {
        Log::error("input: \"" + std::string(name) + "\" is not a " +
                   (gamepadOnly ? "gamepad button" : "key or button") + " name");
        return false;
    }
    InputEvent e;
    e.type = type;
    e.control = *id;
    queue_.push_back(e);
    return true;
}

bool ScriptedInput::gamepadAxis(std::string_view name, float value) {
    auto id = findControl(name);
    if (!id || inputControls()[*id].kind != ControlKind::GamepadAxis) {
        Log::error("input: \"" + std::string(name) + "\" is not a gamepad axis name");
        return false;
    }
    // The name's ending selects the range: -0.5 becomes 0 for "GamepadLeftTrigger" but stays -0.5
    // for "GamepadLeftX".
    bool trigger = name.ends_with("Trigger");
    InputEvent e;
    e.type = InputEvent::Type::Axis;
    e.control = *id;
    e.value = std::clamp(value, trigger ? 0.f : -1.f, 1.f);
    queue_.push_back(e);
    return true;
}

// Appends after whatever out already holds, and empties the queue so each event is delivered once.
void ScriptedInput::drain(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace zel
