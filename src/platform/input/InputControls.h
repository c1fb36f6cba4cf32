// The names of every key and gamepad control the game can ask about. Keys:
// Up, Down, Left, Right, Space, RightControl, Escape, Return, A-Z, F3, F11.
// Gamepad buttons: GamepadA/B/X/Y, GamepadBack/Guide/Start, GamepadLeftStick,
// GamepadRightStick, GamepadLeftShoulder, GamepadRightShoulder,
// GamepadDpadUp/Down/Left/Right. Gamepad axes (floats): GamepadLeftX/LeftY/
// RightX/RightY in -1..1 (y positive up), GamepadLeftTrigger/RightTrigger in
// 0..1. Backends map their own codes to these names; bindings and scripts name
// them; queries use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zel {

enum class ControlKind : std::uint8_t { Key, GamepadButton, GamepadAxis };

using ControlId = std::uint8_t;  // index into inputControls()
inline constexpr std::size_t kControlCount = 57;
static_assert(kControlCount <= 256, "a ControlId is one byte");

struct ControlInfo {
    std::string_view name;
    ControlKind kind;
};

std::span<const ControlInfo> inputControls();
std::optional<ControlId> findControl(std::string_view name);
inline bool isButton(ControlKind k) { return k != ControlKind::GamepadAxis; }

}  // namespace zel
