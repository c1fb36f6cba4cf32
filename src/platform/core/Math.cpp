// Quaternion helpers. Conventions are spelled out in Math.h.
#include "platform/core/Math.h"

#include <algorithm>

namespace zel {

// Builds quaternions from an axis and angle, Euler angles or a look direction, and blends and
// compares them. fromEuler multiplies three angleAxis turns, and eulerAngles takes that product
// apart again through terms of its matrix. The functions share no state; lookRotation and
// normalized answer a near-zero input with the identity.
Quat Quat::angleAxis(double degrees, const Vec3& axis) {
    Vec3 a = axis.normalized();
    double h = degrees * kDegToRad * 0.5;
    double s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::fromEuler(double xDeg, double yDeg, double zDeg) {
    Quat qx = angleAxis(xDeg, Vec3::right());
    Quat qy = angleAxis(yDeg, Vec3::up());
    Quat qz = angleAxis(zDeg, Vec3::forward());
    return qy * qx * qz;
}

Quat Quat::normalized() const {
    double l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-15) return {};
    return {x / l, y / l, z / l, w / l};
}

namespace {
double wrap360(double d) {
    // fmod keeps the sign, so -90 becomes 270 below. A tiny negative such as -1e-12 would end just
    // under 360; the last test turns it into 0.
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0 - 1e-10) d = 0.0;
    return d;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Matrix of q = qy * qx * qz; m[r][c].
    Quat q = normalized();
    double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    double m12 = 2 * (yz - wx);  // -sin(x)
    double sx = std::clamp(-m12, -1.0, 1.0);
    double ax = std::asin(sx);
    double ay, az;
    // Past this limit x is within about 0.03 degrees of 90 or -90, where the terms of this branch
    // shrink towards 0 and atan2 would return noise.
    if (std::abs(sx) < 0.9999999) {
        double m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
        double m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put everything into y.
        double m00 = 1 - 2 * (yy + zz), m20 = 2 * (xz - wy);
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    return {wrap360(ax * kRadToDeg), wrap360(ay * kRadToDeg), wrap360(az * kRadToDeg)};
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12) return {};
    Vec3 r = cross(up, f);
    if (r.sqrLength() < 1e-12) r = cross(Vec3::up().y != f.y ? Vec3::up() : Vec3::right(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    double m00 = r.x, m01 = u.x, m02 = f.x;
    double m10 = r.y, m11 = u.y, m12 = f.y;
    double m20 = r.z, m21 = u.z, m22 = f.z;
    double tr = m00 + m11 + m22;
    Quat q;
    // The branch is picked so that s, four times one component, stays well away from 0. Forward
    // (0, 0, -1) gives m00 = -1, m11 = 1, m22 = -1, so the m11 branch runs with s = 4 and yields y
    // = 1, a half turn about up.
    if (tr > 0) {
        double s = std::sqrt(tr + 1.0) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat slerp(const Quat& from, const Quat& to, double t) {
    // Take the shorter arc by flipping `to`, never `from`, so the result stays in
    // from's hemisphere.
    Quat b = to;
    double c = from.dot(to);
    if (c < 0) {
        b = {-to.x, -to.y, -to.z, -to.w};
        c = -c;
    }
    double ka, kb;
    // For rotations less than about 3.6 degrees apart sin(th) nears 0, so a straight mix replaces
    // the division; the final normalized() restores unit length.
    if (c > 0.9995) {
        ka = 1 - t;
        kb = t;
    } else {
        double th = std::acos(std::clamp(c, -1.0, 1.0));
        double s = std::sin(th);
        ka = std::sin((1 - t) * th) / s;
        kb = std::sin(t * th) / s;
    }
    return Quat{from.x * ka + b.x * kb, from.y * ka + b.y * kb, from.z * ka + b.z * kb, from.w * ka + b.w * kb}
        .normalized();
}

double angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps rounding from
    // making acos return NaN.
    double d = std::min(std::abs(a.normalized().dot(b.normalized())), 1.0);
    return 2.0 * std::acos(d) * kRadToDeg;
}

double moveTowards(double current, double target, double maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

double wrapAngle(double deg) {
    // fmod leaves a value inside (-360, 360), so one correction is enough: 270 becomes -90.
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0) deg -= 360.0;
    if (deg <= -180.0) deg += 360.0;
    return deg;
}

}  // namespace zel
