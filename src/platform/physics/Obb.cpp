// Box tests for contacts, triggers and ray casts.
#include "platform/physics/Obb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel {

Obb Obb::make(const Vec3& center, const Quat& rotation, const Vec3& half) {
    Obb b;
    b.center = center;
    b.rotation = rotation;
    // A mirrored scale gives negative sizes; the tests below need half sizes of zero or more, so
    // (-1, 2, 3) becomes (1, 2, 3).
    b.half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    // The columns of the rotation matrix (the quaternion is unit length).
    const Quat& q = rotation;
    double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // A quarter turn about z has zz = wz = 0.5, so axis[0] comes out as (0, 1, 0): x turned onto
    // y.
    b.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    b.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    b.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    return b;
}

Vec3 Obb::aabbHalf() const {
    auto reach = [&](int c) {
        auto comp = [c](const Vec3& v) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); };
        // Each box axis adds its share to the reach along c. Half sizes (2, 1, 1) turned 45
        // degrees about z reach 0.707 * 2 + 0.707 * 1 = 2.12 along x.
        return std::abs(comp(axis[0])) * half.x + std::abs(comp(axis[1])) * half.y + std::abs(comp(axis[2])) * half.z;
    };
    return {reach(0), reach(1), reach(2)};
}

// A point exactly on a face is outside, so a ray starting on a face and pointing inward enters at
// distance 0.
bool Obb::contains(const Vec3& p) const {
    Vec3 d = p - center;
    return std::abs(dot(d, axis[0])) < half.x && std::abs(dot(d, axis[1])) < half.y &&
           std::abs(dot(d, axis[2])) < half.z;
}

namespace {
double component(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Gap along the unit axis l (or -inf for a degenerate axis).
double gapAlong(const Obb& a, const Obb& b, const Vec3& t, const Vec3& axis) {
    double len = axis.length();
    // Minus infinity cannot win the max in separation, so a zero axis is simply ignored.
    if (len < 1e-9) return -std::numeric_limits<double>::infinity();
    Vec3 l = axis / len;
    double ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
        ra += component(a.half, i) * std::abs(dot(a.axis[i], l));
        rb += component(b.half, i) * std::abs(dot(b.axis[i], l));
    }
    // Centre distance less both reaches: with half sizes of 1, centres 3 apart give a gap of 1,
    // and 1.5 apart give -0.5.
    return std::abs(dot(t, l)) - (ra + rb);
}
}  // namespace

namespace {
bool axisAligned(const Obb& b) {
    return b.axis[0] == Vec3{1, 0, 0} && b.axis[1] == Vec3{0, 1, 0} && b.axis[2] == Vec3{0, 0, 1};
}
}  // namespace

double separation(const Obb& a, const Obb& b) {
    Vec3 t = b.center - a.center;
    // Two boxes square to the world (most of a road): every axis below is a
    // world axis or none, and along a world axis the sums below come out as
    // these, bit for bit (the other terms are exact zeros).
    if (axisAligned(a) && axisAligned(b))
        return std::max({std::abs(t.x) - (a.half.x + b.half.x), std::abs(t.y) - (a.half.y + b.half.y),
                         std::abs(t.z) - (a.half.z + b.half.z)});
    double worst = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        worst = std::max(worst, gapAlong(a, b, t, a.axis[i]));
        worst = std::max(worst, gapAlong(a, b, t, b.axis[i]));
    }
    // Edge-edge axes; parallel edges give a zero axis that the face axes cover.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) worst = std::max(worst, gapAlong(a, b, t, cross(a.axis[i], b.axis[j])));
    return worst;
}

// The direction must have unit length for the result to be a distance; PhysicsWorld::raycast
// normalizes it first.
double rayEnter(const Obb& box, const Vec3& origin, const Vec3& direction, Vec3* normal) {
    if (box.contains(origin)) return -1;
    Vec3 d = origin - box.center;
    double tNear = -std::numeric_limits<double>::infinity(), tFar = std::numeric_limits<double>::infinity();
    int nearAxis = 0;
    double nearSign = 1;
    for (int i = 0; i < 3; ++i) {
        double o = dot(d, box.axis[i]), v = dot(direction, box.axis[i]), h = component(box.half, i);
        if (std::abs(v) < 1e-15) {
            if (std::abs(o) > h) return -1;  // parallel to this slab and outside it
            continue;
        }
        // With h = 1, o = -5 and v = 1 the slab is entered at 4 and left at 6. From the other
        // side, o = 5 and v = -1 give 6 and 4, hence the swap and the opposite face.
        double t1 = (-h - o) / v, t2 = (h - o) / v;
        double sign = -1;  // entering through the -axis face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is inside the box only once it is inside all three slabs, so the latest entry
        // counts, and its face gives the normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        // One slab is left before another is entered: a miss.
        if (tNear > tFar) return -1;
    }
    // The box lies behind the origin. The normal is written only on a hit.
    if (tNear < 0 || tFar < 0) return -1;
    if (normal) *normal = box.axis[nearAxis] * nearSign;
    return tNear;
}

}  // namespace zel
