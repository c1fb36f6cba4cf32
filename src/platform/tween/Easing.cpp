// The easing equations, in double precision (positions far down the road are
// doubles too). Each curve is written for t in the open interval (0, 1); ease()
// pins the end points so a tween lands exactly on its target.
#include "platform/tween/Easing.h"

#include <array>
#include <cmath>

#include "platform/core/Math.h"

namespace zel {

namespace {

constexpr double kBack = 1.70158;  // about 10 % overshoot
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = 0.45;

double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// A sine that decays around 1. The shift by a quarter period makes it start at 0; at t = 1 a
// remainder below 2^-10 is left, which ease() hides by pinning the end.
double elasticOut(double t, double period) {
    return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

// In-out from an ease-in curve: the in curve on the first half, its mirror on the second.
template <class F>
double inOut(double t, F in) {
    // The halves meet at 0.5 because in(1) is 1. With a cubic, t = 0.25 gives 0.5^3 / 2 = 0.0625
    // and t = 0.75 gives 1 - 0.0625 = 0.9375.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double powerIn(double t, int n) { return std::pow(t, n); }
// The in curve turned about the centre: t = 0.5 with n = 3 gives 1 - 0.125 = 0.875.
double powerOut(double t, int n) { return 1 - std::pow(1 - t, n); }

// Some formulas miss their ends, such as ExpoIn, which is 2^-10 at 0, so go through ease()
// instead. A value outside the enum falls out of the switch and acts as linear.
double curve(Ease e, double t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return powerIn(t, 2);
        case Ease::QuadOut: return powerOut(t, 2);
        case Ease::QuadInOut: return inOut(t, [](double x) { return powerIn(x, 2); });
        case Ease::CubicIn: return powerIn(t, 3);
        case Ease::CubicOut: return powerOut(t, 3);
        case Ease::CubicInOut: return inOut(t, [](double x) { return powerIn(x, 3); });
        case Ease::QuartIn: return powerIn(t, 4);
        case Ease::QuartOut: return powerOut(t, 4);
        case Ease::QuartInOut: return inOut(t, [](double x) { return powerIn(x, 4); });
        case Ease::QuintIn: return powerIn(t, 5);
        case Ease::QuintOut: return powerOut(t, 5);
        case Ease::QuintInOut: return inOut(t, [](double x) { return powerIn(x, 5); });
        case Ease::SineIn: return 1 - std::cos(t * kPi / 2);
        case Ease::SineOut: return std::sin(t * kPi / 2);
        case Ease::SineInOut: return (1 - std::cos(t * kPi)) / 2;
        case Ease::ExpoIn: return std::pow(2.0, 10 * (t - 1));
        case Ease::ExpoOut: return 1 - std::pow(2.0, -10 * t);
        case Ease::ExpoInOut: return inOut(t, [](double x) { return std::pow(2.0, 10 * (x - 1)); });
        case Ease::CircIn: return 1 - std::sqrt(1 - t * t);
        case Ease::CircOut: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::CircInOut: return inOut(t, [](double x) { return 1 - std::sqrt(1 - x * x); });
        case Ease::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case Ease::BackOut: return 1 - curve(Ease::BackIn, 1 - t);
        case Ease::BackInOut: return inOut(t, [](double x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); });
        case Ease::ElasticIn: return 1 - elasticOut(1 - t, kElasticPeriod);
        case Ease::ElasticOut: return elasticOut(t, kElasticPeriod);
        case Ease::ElasticInOut: return inOut(t, [](double x) { return 1 - elasticOut(1 - x, kElasticInOutPeriod); });
        case Ease::BounceIn: return 1 - bounceOut(1 - t);
        case Ease::BounceOut: return bounceOut(t);
        case Ease::BounceInOut: return inOut(t, [](double x) { return 1 - bounceOut(1 - x); });
    }
    return t;
}

// Must follow the order of the enum, because easeFromName() and easeName() cast between index and
// value. A missing name would leave a null pointer at the end of the array.
constexpr std::array<const char*, kEaseCount> kNames = {
    "linear",          "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",  "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",   "easeOutQuart",   "easeInOutQuart",   "easeInQuint",  "easeOutQuint",
    "easeInOutQuint",  "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInExpo",   "easeOutExpo",
    "easeInOutExpo",   "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "easeInBack",   "easeOutBack",
    "easeInOutBack",   "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce", "easeOutBounce",
    "easeInOutBounce",
};

}  // namespace

double ease(Ease e, double t) {
    // A negated test, because comparisons with NaN are false and t <= 0 would let it through.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    return curve(e, t);
}

// The match is exact and case-sensitive; an unknown or empty name gives nullopt.
std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[static_cast<std::size_t>(i)]) return static_cast<Ease>(i);
    return std::nullopt;
}

// A value outside the enum is named linear, which is also how curve() treats it.
const char* easeName(Ease e) {
    auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : "linear";
}

}  // namespace zel
