// A pair of single-precision numbers for the ride's texture-scrolling rates and
// offsets, with its scene-file codec ([u, v]).
#pragma once

#include "platform/core/ClassInfo.h"

struct Vector2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vector2&) const = default;
};

template <>
struct zel::FieldTraits<Vector2> {
    static const zel::FieldOps& ops();
};
