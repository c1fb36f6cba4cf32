// SDL events to input events.
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace zel {

namespace {

// Translates SDL events into queued input events. handle takes each SDL event, finds the control
// through the lookup functions here, and appends the result with push or pushPointer; drain later
// hands the queue over in arrival order. held_, mouseHeld_ and fingerHeld_ record what was
// reported down, which lets handle drop repeated downs and stray ups, and lets releaseAll and
// removePad send the ups that are still owed. Keys, buttons or axes without a name in the control
// table are ignored.
std::optional<ControlId> keyControl(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return findControl("Up");
        case SDLK_DOWN: return findControl("Down");
        case SDLK_LEFT: return findControl("Left");
        case SDLK_RIGHT: return findControl("Right");
        case SDLK_SPACE: return findControl("Space");
        case SDLK_RCTRL: return findControl("RightControl");
        case SDLK_ESCAPE: return findControl("Escape");
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return findControl("Return");
        case SDLK_F3: return findControl("F3");
        case SDLK_F11: return findControl("F11");
        default: break;
    }
    // SDL's letter keycodes run without gaps from SDLK_a to SDLK_z, so SDLK_c is 2 past SDLK_a and
    // gives "C". The closing 0 ends the string for the conversion to string_view.
    if (k >= SDLK_a && k <= SDLK_z) {
        char name[2] = {static_cast<char>('A' + (k - SDLK_a)), 0};
        return findControl(name);
    }
    return std::nullopt;
}

// Maps by name rather than by number, so SDL's button order and the table's order need not agree.
std::optional<ControlId> padButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return findControl("GamepadA");
        case SDL_CONTROLLER_BUTTON_B: return findControl("GamepadB");
        case SDL_CONTROLLER_BUTTON_X: return findControl("GamepadX");
        case SDL_CONTROLLER_BUTTON_Y: return findControl("GamepadY");
        case SDL_CONTROLLER_BUTTON_BACK: return findControl("GamepadBack");
        case SDL_CONTROLLER_BUTTON_GUIDE: return findControl("GamepadGuide");
        case SDL_CONTROLLER_BUTTON_START: return findControl("GamepadStart");
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return findControl("GamepadLeftStick");
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return findControl("GamepadRightStick");
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return findControl("GamepadLeftShoulder");
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return findControl("GamepadRightShoulder");
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return findControl("GamepadDpadUp");
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return findControl("GamepadDpadDown");
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return findControl("GamepadDpadLeft");
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return findControl("GamepadDpadRight");
        default: return std::nullopt;
    }
}

// Only picks the control; handle scales the value and turns the sign of the vertical sticks.
std::optional<ControlId> padAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return findControl("GamepadLeftX");
        case SDL_CONTROLLER_AXIS_LEFTY: return findControl("GamepadLeftY");
        case SDL_CONTROLLER_AXIS_RIGHTX: return findControl("GamepadRightX");
        case SDL_CONTROLLER_AXIS_RIGHTY: return findControl("GamepadRightY");
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return findControl("GamepadLeftTrigger");
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return findControl("GamepadRightTrigger");
        default: return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput() : held_(kControlCount, false) {
    queue_.reserve(64);
    // A failure here is only logged: keyboard, mouse and touch do not depend on the controller
    // subsystem.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::debug(std::string("input: no game controller support (") + SDL_GetError() + ")");
    // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events too.
}

SdlInput::~SdlInput() {
    // Each entry in pads_ owns one open handle, closed either here or in removePad.
    for (auto& p : pads_) SDL_GameControllerClose(p.controller);
}

// The one place where held_ changes, so the flags match the button events queued so far. Axis
// events leave it alone.
void SdlInput::push(InputEvent::Type type, ControlId id, float value) {
    InputEvent e;
    e.type = type;
    e.control = id;
    e.value = value;
    if (type == InputEvent::Type::ButtonDown) held_[id] = true;
    if (type == InputEvent::Type::ButtonUp) held_[id] = false;
    queue_.push_back(e);
}

void SdlInput::pushPointer(InputEvent::Type type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    // Moves are remembered as well as presses, so releaseAll can place its up where the pointer
    // was last seen.
    lastX_ = x;
    lastY_ = y;
    queue_.push_back(e);
}

// Queues an up for each button, key and pointer reported down. The flags are cleared too, so when
// the real release arrives later, handle finds nothing held and drops it instead of reporting a
// second up.
void SdlInput::releaseAll() {
    for (ControlId i = 0; i < held_.size(); ++i)
        if (held_[i]) push(InputEvent::Type::ButtonUp, i);
    if (mouseHeld_ || fingerHeld_) pushPointer(InputEvent::Type::PointerUp, lastX_, lastY_);
    mouseHeld_ = fingerHeld_ = false;
    finger_ = -1;
}

void SdlInput::addPad(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::debug(std::string("input: cannot open game controller (") + SDL_GetError() + ")");
        return;
    }
    // The device index only serves to open the pad. The instance id stays the same while it is
    // connected, and is what the removal event carries.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (auto& p : pads_)
        if (p.instance == id) {
            // SDL counts opens of the same controller, so this close gives back only the extra
            // open made above; the handle already in pads_ stays usable.
            SDL_GameControllerClose(c);
            return;
        }
    pads_.push_back({id, c});
    Log::debug(std::string("input: game controller connected: ") +
               (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
}

void SdlInput::removePad(std::int32_t instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    // A pad that was never opened, or is already gone, has no entry and needs no events.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    // What the pad held is let go, and its sticks centre.
    for (ControlId i = 0; i < held_.size(); ++i)
        if (held_[i] && inputControls()[i].kind == ControlKind::GamepadButton) push(InputEvent::Type::ButtonUp, i);
    // Axis positions are not recorded here, so each axis gets a 0, even one already at rest.
    for (ControlId i = 0; i < kControlCount; ++i)
        if (inputControls()[i].kind == ControlKind::GamepadAxis) push(InputEvent::Type::Axis, i, 0);
    Log::debug("input: game controller removed");
}

bool SdlInput::rumble(int milliseconds) {
    if (pads_.empty() || milliseconds <= 0) return false;
    // Both motors run at 0xC000 of 0xFFFF, about 75 percent. SDL returns 0 on success, so a pad
    // that cannot rumble also gives false.
    return SDL_GameControllerRumble(pads_.front().controller, 0xC000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
}

void SdlInput::handle(const SDL_Event& e, int screenWidth, int screenHeight, float pixelsPerPoint) {
    auto toScreen = [&](double wx, double wy) {  // window points, top-left -> pixels, bottom-left
        // With 2 pixels per point and a screen 1200 pixels high, window point (100, 50) becomes
        // (200, 1100).
        return std::pair<double, double>{wx * pixelsPerPoint, screenHeight - wy * pixelsPerPoint};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also send mouse events made from touches, marked with this id. They are
            // skipped because the finger events below already report the same touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            auto [x, y] = toScreen(e.button.x, e.button.y);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Keeps mouse downs and ups alternating, also after releaseAll has already sent the
            // up.
            if (down == mouseHeld_) break;
            mouseHeld_ = down;
            pushPointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, x, y);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            auto [x, y] = toScreen(e.motion.x, e.motion.y);
            pushPointer(InputEvent::Type::PointerMove, x, y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are 0..1 of the window, top-left.
            double x = e.tfinger.x * screenWidth, y = screenHeight - e.tfinger.y * screenHeight;
            if (e.type == SDL_FINGERDOWN) {
                if (fingerHeld_ || mouseHeld_) break;  // only the first finger is the pointer
                fingerHeld_ = true;
                finger_ = e.tfinger.fingerId;
                pushPointer(InputEvent::Type::PointerDown, x, y);
            } else if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) {
                    // Another finger still on the screen does not take over: its id does not match
                    // finger_, so the pointer stays up until a new finger goes down.
                    fingerHeld_ = false;
                    finger_ = -1;
                    pushPointer(InputEvent::Type::PointerUp, x, y);
                } else {
                    pushPointer(InputEvent::Type::PointerMove, x, y);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            auto id = keyControl(e.key.keysym.sym);
            if (!id) break;
            bool down = e.type == SDL_KEYDOWN;
            // Return and keypad Enter share one control: while one is held, a down of the other is
            // dropped, and the first release of either lets the control go.
            if (down == held_[*id]) break;
            push(down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, *id);
            break;
        }
        // SDL uses the same field for two things: a device index when a controller is added, an
        // instance id when it is removed.
        case SDL_CONTROLLERDEVICEADDED: addPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: removePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto id = padButton(e.cbutton.button);
            if (!id) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (down == held_[*id]) break;
            push(down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, *id);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto id = padAxis(e.caxis.axis);
            if (!id) break;
            // The raw range is uneven: 32767 gives 1, but -32768 would give slightly less than -1,
            // so it is clamped. This comes before the sign change, so a stick pushed fully up
            // gives exactly 1.
            float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            // SDL's sticks are y-down; ours are y-up.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            push(InputEvent::Type::Axis, *id, v);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                releaseAll();
            break;
        default: break;
    }
}

void SdlInput::drain(std::vector<InputEvent>& out) {
    // Appends without clearing what out already holds. Clearing queue_ afterwards keeps its memory
    // for the next frame and makes sure no event is delivered twice.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace zel
