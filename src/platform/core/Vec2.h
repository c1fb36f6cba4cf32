// A point or offset on the screen, in pixels. Pointer positions and camera rays
// use pixels from the bottom-left with y up; GUI rectangles from the top-left
// with y down (say which where a Vec2 crosses between them).
#pragma once

#include <cmath>

namespace zel {

struct Vec2 {
    double x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;

    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double sqrLength() const { return x * x + y * y; }
};

inline double distance(const Vec2& a, const Vec2& b) { return (a - b).length(); }

}  // namespace zel
