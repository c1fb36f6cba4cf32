// Where raw input comes from: a backend queues events (the SDL window's event
// pump, or a script) and the Input module drains them at step 1 of each frame,
// so everything that arrived between two frames becomes the next frame's edges.
// Pointer positions are pixels from the bottom-left of the screen, y up (a
// backend whose source is top-left flips them). The pointer is the primary one:
// mouse button 0, or the first touch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/InputControls.h"

namespace zel {

struct InputEvent {
    enum class Type : std::uint8_t { PointerDown, PointerUp, PointerMove, ButtonDown, ButtonUp, Axis };
    Type type = Type::PointerMove;
    ControlId control = 0;  // buttons (keys and gamepad buttons) and axes
    Vec2 position;          // pointer events
    float value = 0;        // axes
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends every event since the last drain, in arrival order.
    virtual void drain(std::vector<InputEvent>& out) = 0;
};

// Sees every event a frame drained, before they are applied (a run recorder).
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void drained(const std::vector<InputEvent>& events) = 0;
};

}  // namespace zel
