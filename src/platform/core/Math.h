// Vectors and quaternions of the engine, in double precision.
// World space is left-handed: x right, y up, z forward. Euler angles are in
// degrees and apply z, then x, then y, about fixed axes.
#pragma once

#include <cmath>

namespace zel {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

struct Vec3 {
    double x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr double sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        double l = length();
        return l > 1e-12 ? *this / l : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(double s, const Vec3& v) { return v * s; }
constexpr double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
constexpr Vec3 lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }

struct Quat {
    double x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(double degrees, const Vec3& axis);
    // Euler degrees: z first, then x, then y, about fixed axes (so q = qy * qx * qz).
    static Quat fromEuler(double xDeg, double yDeg, double zDeg);
    static Quat fromEuler(const Vec3& deg) { return fromEuler(deg.x, deg.y, deg.z); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());

    // Euler degrees in [0, 360), the inverse of fromEuler.
    Vec3 eulerAngles() const;

    constexpr Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v (v' = q v q*, expanded); inline, as the frame calls it for every
    // renderer's box.
    constexpr Vec3 operator*(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0;
        return v + t * w + cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    constexpr double dot(const Quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

// Shorter-arc slerp that keeps the hemisphere of `from`.
Quat slerp(const Quat& from, const Quat& to, double t);
// Angle between two rotations, in degrees.
double angleBetween(const Quat& a, const Quat& b);

constexpr double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr double clamp01(double v) { return clamp(v, 0.0, 1.0); }
constexpr double lerpScalar(double a, double b, double t) { return a + (b - a) * t; }
double moveTowards(double current, double target, double maxDelta);
// Wraps an angle in degrees into (-180, 180].
double wrapAngle(double deg);

// A ray in world space; `direction` has unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 at(double distance) const { return origin + direction * distance; }
};

}  // namespace zel
