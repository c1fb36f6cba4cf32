// The SDL side of input: turns the window's SDL events into input events.
// Mouse button 0 (left) is the primary pointer; the first finger down is the
// primary pointer too (SDL does not turn pushed finger events into mouse
// events); keys by the names of InputControls.h; game controllers are opened
// when connected and closed when removed at any time, and what they held is
// let go. Losing focus lets go of everything held, so no key sticks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/InputBackend.h"

union SDL_Event;
struct _SDL_GameController;

namespace zel {

class SdlInput final : public InputBackend {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Feed every SDL event here (the window's listener). Screen size in pixels
    // turns window coordinates (top-left) into the input layer's (bottom-left).
    void handle(const SDL_Event& e, int screenWidth, int screenHeight, float pixelsPerPoint);
    void drain(std::vector<InputEvent>& out) override;

    // Rumbles the first connected gamepad; false when there is none.
    bool rumble(int milliseconds);
    int connectedGamepads() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        std::int32_t instance;
        _SDL_GameController* controller;
    };
    void push(InputEvent::Type type, ControlId id, float value = 0);
    void pushPointer(InputEvent::Type type, double x, double y);
    void releaseAll();
    void addPad(int deviceIndex);
    void removePad(std::int32_t instance);

    std::vector<InputEvent> queue_;
    std::vector<Pad> pads_;
    std::vector<bool> held_;  // per control, what we reported down
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    std::int64_t finger_ = -1;
    double lastX_ = 0, lastY_ = 0;
};

}  // namespace zel
