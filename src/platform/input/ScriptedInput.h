// The input backend that tests and scenario scripts drive: each call queues one
// event, delivered at step 1 of the next frame. Names are those of
// InputControls.h; an unknown name (or an axis used as a button) logs an error
// and queues nothing.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/input/InputBackend.h"

namespace zel {

class ScriptedInput final : public InputBackend {
public:
    ScriptedInput() { queue_.reserve(64); }

    // Pixels from the bottom-left, y up.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // Any key or gamepad button.
    bool keyDown(std::string_view name);
    bool keyUp(std::string_view name);
    // Gamepad buttons only.
    bool gamepadButtonDown(std::string_view name);
    bool gamepadButtonUp(std::string_view name);
    // Clamped to the axis's range.
    bool gamepadAxis(std::string_view name, float value);

    void drain(std::vector<InputEvent>& out) override;
    std::size_t pending() const { return queue_.size(); }

private:
    bool button(std::string_view name, InputEvent::Type type, bool gamepadOnly);

    std::vector<InputEvent> queue_;
};

}  // namespace zel
