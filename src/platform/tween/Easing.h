// Easing curves for tweens: the standard Penner equations, normalised so that
// a curve maps progress 0..1 to 0..1 (back and elastic overshoot in between).
// Content and game code name them as "linear", "easeInQuad", "easeOutExpo",
// "easeInOutBack", ...; the tween default is exponential ease-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zel {

enum class Ease : std::uint8_t {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::BounceInOut) + 1;

// The curve at progress t. Progress is clamped to [0, 1], and the end points
// are exact: ease(e, 0) == 0 and ease(e, 1) == 1 for every curve.
double ease(Ease e, double t);

// "linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", ... "easeInOutBounce".
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease e);

}  // namespace zel
