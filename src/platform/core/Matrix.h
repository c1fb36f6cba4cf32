// 4x4 matrices in double precision, column-major (m[col][row]), acting on
// column vectors: p' = M * p. Used for camera views and projections; the
// renderer converts to float only after subtracting the camera position.
#pragma once

#include "platform/core/Math.h"

namespace zel {

struct Vec4 {
    double x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    double m[4][4]{};  // m[column][row]

    static Mat4 identity();
    static Mat4 translation(const Vec3& t);
    static Mat4 rotation(const Quat& q);
    static Mat4 scaling(const Vec3& s);
    static Mat4 trs(const Vec3& t, const Quat& q, const Vec3& s);
    // Left-handed projections: camera looks along +z; clip z in [-1, 1] (OpenGL).
    static Mat4 perspective(double fovYDeg, double aspect, double nearZ, double farZ);
    static Mat4 orthographic(double halfHeight, double aspect, double nearZ, double farZ);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    Vec3 transformPoint(const Vec3& p) const;  // with perspective divide
    Vec3 transformDirection(const Vec3& d) const;
    Mat4 inverse() const;
};

}  // namespace zel
