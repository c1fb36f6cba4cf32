// An input event as behaviours see it in onGuiEvent (step 7 of the frame, in
// arrival order): the pointer's down, up and drag, and keyboard keys' down and
// up. A held pointer that has moved more than 8 px (times the screen's DPI
// scale) from where it went down sends a Drag for every further move until it
// goes up; smaller moves send nothing. Drawing is onGui, never an event.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Vec2.h"

namespace zel {

struct GuiEvent {
    enum class Type : std::uint8_t { PointerDown, PointerUp, Drag, KeyDown, KeyUp };
    Type type = Type::PointerDown;
    Vec2 position;         // pointer events: pixels from the bottom-left, y up
    Vec2 guiPosition;      // the same point from the top-left, y down (GUI rectangles)
    std::string_view key;  // key events: the key's name (see InputControls.h)
};

}  // namespace zel
