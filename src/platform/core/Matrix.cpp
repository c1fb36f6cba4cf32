// Matrix math.
#include "platform/core/Matrix.h"

#include <cmath>

namespace zel {

// Builds transforms and projections, combines them, applies them to points and directions, and
// inverts them. In a product the right-hand matrix acts first. Translation sits in column 3, so a
// point, sent with w = 1, picks it up, while a direction, sent with w = 0, does not.
Mat4 Mat4::identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r = identity();
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::rotation(const Quat& q) {
    // The columns of a rotation matrix are the rotated unit axes.
    Vec3 c0 = q * Vec3{1, 0, 0}, c1 = q * Vec3{0, 1, 0}, c2 = q * Vec3{0, 0, 1};
    Mat4 r = identity();
    r.m[0][0] = c0.x;
    r.m[0][1] = c0.y;
    r.m[0][2] = c0.z;
    r.m[1][0] = c1.x;
    r.m[1][1] = c1.y;
    r.m[1][2] = c1.z;
    r.m[2][0] = c2.x;
    r.m[2][1] = c2.y;
    r.m[2][2] = c2.z;
    return r;
}

Mat4 Mat4::scaling(const Vec3& s) {
    Mat4 r = identity();
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// translation(t) * rotation(q) * scaling(s), written out: the two products
// only ever add exact zeros, so the entries are the same without them.
Mat4 Mat4::trs(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r = rotation(q);
    const double k[3] = {s.x, s.y, s.z};
    // Scaling whole columns applies the scale along the object's own axes, before the rotation.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c][row] *= k[c];
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::perspective(double fovYDeg, double aspect, double n, double f) {
    double t = 1.0 / std::tan(fovYDeg * kDegToRad * 0.5);
    // Starts from zeros, not identity: m[3][3] must stay 0 so that the resulting w is z alone.
    Mat4 r;
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    // Left-handed: +z in front maps to w = +z.
    r.m[2][2] = (f + n) / (f - n);
    r.m[2][3] = 1;
    // With n = 1 and f = 3 the z row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1
    // after the divide by w. Equal n and f would divide by zero.
    r.m[3][2] = -2 * f * n / (f - n);
    return r;
}

Mat4 Mat4::orthographic(double halfHeight, double aspect, double n, double f) {
    Mat4 r = identity();
    r.m[0][0] = 1.0 / (halfHeight * aspect);
    r.m[1][1] = 1.0 / halfHeight;
    // Depth is linear here, as w stays 1: n = 1 and f = 3 give z - 2, which maps 1 to -1 and 3 to
    // 1.
    r.m[2][2] = 2.0 / (f - n);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // A w of almost zero is replaced by 1e-15, so a point in the camera plane gives huge
    // coordinates rather than a division by zero.
    double w = std::abs(r.w) > 1e-15 ? r.w : 1e-15;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::transformDirection(const Vec3& d) const {
    Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::inverse() const {
    // Gauss-Jordan on a copy; matrices here are well conditioned.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The copy is indexed [row][column], the transpose of m, with the identity in its
            // right half; the last loop swaps the indices back.
            a[r][c] = m[c][r];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int col = 0; col < 4; ++col) {
        // Taking the largest entry left in the column as pivot limits rounding error and copes
        // with a zero on the diagonal.
        int piv = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r][col]) > std::abs(a[piv][col])) piv = r;
        if (piv != col)
            for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[piv][c]);
        double d = a[col][col];
        // A singular matrix yields identity, with no sign to the caller that the inversion failed.
        if (std::abs(d) < 1e-300) return identity();
        for (int c = 0; c < 8; ++c) a[col][c] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // Saved first, because the loop overwrites a[r][col] when c reaches col.
            double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[c][r] = a[r][c + 4];
    return out;
}

}  // namespace zel
