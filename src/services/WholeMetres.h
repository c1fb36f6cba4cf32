// A stored distance as the whole number the game shows, shares and reports:
// the nearest integer, halves to the even neighbour, held within the int
// range; a damaged value (NaN) counts as 0.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

inline int wholeMetres(double value) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), kLow, kHigh));
}
