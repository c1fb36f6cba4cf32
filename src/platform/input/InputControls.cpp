// The control table.
#include "platform/input/InputControls.h"

#include <array>

namespace zel {

namespace {
// Keeps the one table of control names and kinds, and looks names up in it. A control's id is its
// place in the table, so findControl turns a name into an index and inputControls lets callers go
// from that index back to the name and kind. The table is constant, so the span and the names in
// it stay valid for the whole run.
constexpr ControlKind K = ControlKind::Key;
constexpr ControlKind B = ControlKind::GamepadButton;
constexpr ControlKind X = ControlKind::GamepadAxis;

// The order fixes the ids: Up is 0, A is 8, F11 is 34, GamepadA is 35 and F3 is 56.
constexpr std::array kControls = {
    ControlInfo{"Up", K},
    ControlInfo{"Down", K},
    ControlInfo{"Left", K},
    ControlInfo{"Right", K},
    ControlInfo{"Space", K},
    ControlInfo{"RightControl", K},
    ControlInfo{"Escape", K},
    ControlInfo{"Return", K},
    ControlInfo{"A", K},
    ControlInfo{"B", K},
    ControlInfo{"C", K},
    ControlInfo{"D", K},
    ControlInfo{"E", K},
    ControlInfo{"F", K},
    ControlInfo{"G", K},
    ControlInfo{"H", K},
    ControlInfo{"I", K},
    ControlInfo{"J", K},
    ControlInfo{"K", K},
    ControlInfo{"L", K},
    ControlInfo{"M", K},
    ControlInfo{"N", K},
    ControlInfo{"O", K},
    ControlInfo{"P", K},
    ControlInfo{"Q", K},
    ControlInfo{"R", K},
    ControlInfo{"S", K},
    ControlInfo{"T", K},
    ControlInfo{"U", K},
    ControlInfo{"V", K},
    ControlInfo{"W", K},
    ControlInfo{"X", K},
    ControlInfo{"Y", K},
    ControlInfo{"Z", K},
    ControlInfo{"F11", K},
    ControlInfo{"GamepadA", B},
    ControlInfo{"GamepadB", B},
    ControlInfo{"GamepadX", B},
    ControlInfo{"GamepadY", B},
    ControlInfo{"GamepadBack", B},
    ControlInfo{"GamepadGuide", B},
    ControlInfo{"GamepadStart", B},
    ControlInfo{"GamepadLeftStick", B},
    ControlInfo{"GamepadRightStick", B},
    ControlInfo{"GamepadLeftShoulder", B},
    ControlInfo{"GamepadRightShoulder", B},
    ControlInfo{"GamepadDpadUp", B},
    ControlInfo{"GamepadDpadDown", B},
    ControlInfo{"GamepadDpadLeft", B},
    ControlInfo{"GamepadDpadRight", B},
    ControlInfo{"GamepadLeftX", X},
    ControlInfo{"GamepadLeftY", X},
    ControlInfo{"GamepadRightX", X},
    ControlInfo{"GamepadRightY", X},
    ControlInfo{"GamepadLeftTrigger", X},
    ControlInfo{"GamepadRightTrigger", X},
    // Added after the first table: appended, so no control's id moves.
    ControlInfo{"F3", K},
};
// The array takes its size from the list, so a row added without raising kControlCount stops the
// build instead of overrunning the arrays sized by that constant.
static_assert(kControls.size() == kControlCount, "kControlCount counts the table");
}  // namespace

std::span<const ControlInfo> inputControls() { return kControls; }

std::optional<ControlId> findControl(std::string_view name) {
    // The match is exact and case sensitive: "A" gives 8, "a" gives nothing.
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].name == name) return static_cast<ControlId>(i);
    return std::nullopt;
}

}  // namespace zel
