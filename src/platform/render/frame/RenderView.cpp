// View helpers: frustum planes from a matrix, and views made by hand.
#include "platform/render/frame/RenderView.h"

#include <cmath>

namespace zel {

ViewFrustum ViewFrustum::fromMatrix(const Mat4& m) {
    // Rows of the matrix combined (Gribb and Hartmann): clip-space -w <= x, y, z <= w.
    auto row = [&](int r) { return Vec4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Each pair bounds one axis: -w <= x turns into (r3 + r0)·p >= 0, and x <= w into (r3 - r0)·p
    // >= 0.
    Vec4 planes[6] = {
        {r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
        {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
        {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    ViewFrustum f;
    for (int i = 0; i < 6; ++i) {
        Vec3 n{planes[i].x, planes[i].y, planes[i].z};
        double len = n.length();
        // A plane whose normal cancels to zero has no direction: dividing by 1 avoids NaN, and the
        // sign of d alone then passes or rejects a box.
        if (len < 1e-300) len = 1;
        f.normal[i] = n / len;
        f.absNormal[i] = {std::abs(f.normal[i].x), std::abs(f.normal[i].y), std::abs(f.normal[i].z)};
        f.d[i] = planes[i].w / len;
    }
    return f;
}

// Conservative: a box is rejected only when it lies wholly behind one plane, so one just outside a
// frustum corner may still pass.
bool ViewFrustum::intersects(const Aabb& box) const {
    if (box.empty()) return false;
    Vec3 c = box.center(), e = box.size() * 0.5;
    for (int i = 0; i < 6; ++i) {
        const Vec3& n = normal[i];
        const Vec3& a = absNormal[i];
        // For normal (0.6, 0, 0.8) and half sizes (1, 2, 1) the reach is 1.4: the box is out once
        // its centre is more than 1.4 behind the plane.
        double reach = a.x * e.x + a.y * e.y + a.z * e.z;
        if (dot(n, c) + d[i] < -reach) return false;
    }
    return true;
}

RenderView RenderView::looking(const Vec3& eye, const Quat& rotation, double fovOrHalfHeight, bool ortho, int width,
                               int height, double nearZ, double farZ) {
    RenderView v;
    v.eye = eye;
    v.rotation = rotation;
    // The conjugate is the inverse only for a unit quaternion, so rotation must be normalised.
    v.view = Mat4::rotation(rotation.conjugate());
    // The cast keeps the fraction (1920 by 1080 gives 1.78, not 1); a zero height falls back to
    // square.
    double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    v.projection = ortho ? Mat4::orthographic(fovOrHalfHeight, aspect, nearZ, farZ)
                         : Mat4::perspective(fovOrHalfHeight, aspect, nearZ, farZ);
    v.width = width;
    v.height = height;
    v.orthographic = ortho;
    return v;
}

}  // namespace zel
