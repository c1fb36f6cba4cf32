// Oriented boxes in world space and the exact tests the physics world runs on
// them: box against box (separating axes) and ray against box (slabs). Kept in
// double precision so a box far down the road behaves as one near the origin.
#pragma once

#include "platform/core/Math.h"

namespace zel {

struct Obb {
    Vec3 center;
    Quat rotation;
    Vec3 half;                                      // half sizes along the box's own axes (world units)
    Vec3 axis[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // rotation applied to x, y, z

    static Obb make(const Vec3& center, const Quat& rotation, const Vec3& half);
    // Half sizes of the axis-aligned box around it.
    Vec3 aabbHalf() const;
    bool contains(const Vec3& p) const;
    bool operator==(const Obb& o) const { return center == o.center && rotation == o.rotation && half == o.half; }
};

// The largest gap along any separating axis: negative while the boxes overlap
// (by roughly the depth of the overlap), positive when apart.
double separation(const Obb& a, const Obb& b);

// Distance along the ray to where it enters the box, or a negative number when
// it misses or starts inside it.
double rayEnter(const Obb& box, const Vec3& origin, const Vec3& direction, Vec3* normal = nullptr);

}  // namespace zel
