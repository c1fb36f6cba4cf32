// Filled images: the fill geometry and the image's shared material.
#include "platform/render/FilledImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/gl/RenderDevice.h"

namespace zel {

namespace {

// Builds the visible part of a partly filled rectangle as triangles and submits it with a material
// looked up by texture name. submit() refreshes the material through prepare(), then buildFill()
// clamps the amount and hands over to bar() or radial(). Both write corners through pushVertex()
// and triangles through faceTowardsCamera(), so texture coordinates and facing follow one rule.
// The geometry is rebuilt on each submit into buffers the image keeps, so changed fields show up
// at the next one.
struct P2 {
    double x, y;
};

void pushVertex(std::vector<Vertex>& out, P2 p, const FillShape& s, const Pixel& c) {
    Vertex v;
    v.px = static_cast<float>(p.x);
    v.py = static_cast<float>(p.y);
    v.nz = -1;
    // Texture coordinates come from the full rectangle, so a partial fill cuts the texture off
    // instead of squeezing it. The left edge, -width / 2, gives 0 and the right edge gives 1.
    v.u = static_cast<float>(p.x / s.width + 0.5);
    v.v = static_cast<float>(p.y / s.height + 0.5);
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    out.push_back(v);
}

// Adds triangle (a, b, c) facing -z whatever order the points come in.
void faceTowardsCamera(std::vector<std::uint32_t>& idx, const std::vector<Vertex>& v, std::uint32_t a, std::uint32_t b,
                       std::uint32_t c) {
    // The z part of the cross product (b - a) x (c - a). For (0,0), (1,0), (0,1) it is 1, meaning
    // the triangle faces +z, so two corners are swapped.
    double z = (v[b].px - v[a].px) * (v[c].py - v[a].py) - (v[b].py - v[a].py) * (v[c].px - v[a].px);
    if (z > 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}

void bar(const FillShape& s, double t, const Pixel& c, std::vector<Vertex>& v, std::vector<std::uint32_t>& idx) {
    double x0 = -s.width / 2, x1 = s.width / 2, y0 = -s.height / 2, y1 = s.height / 2;
    // Only the edge opposite the origin moves. With width 4, origin Right and t = 0.25, x0 becomes
    // 2 - 1 = 1, so the bar spans 1 to 2.
    switch (s.origin) {
        case FillOrigin::Left: x1 = x0 + s.width * t; break;
        case FillOrigin::Right: x0 = x1 - s.width * t; break;
        case FillOrigin::Bottom: y1 = y0 + s.height * t; break;
        case FillOrigin::Top: y0 = y1 - s.height * t; break;
    }
    auto base = static_cast<std::uint32_t>(v.size());
    for (P2 p : {P2{x0, y0}, P2{x1, y0}, P2{x0, y1}, P2{x1, y1}}) pushVertex(v, p, s, c);
    faceTowardsCamera(idx, v, base, base + 1, base + 2);
    faceTowardsCamera(idx, v, base + 1, base + 3, base + 2);
}

// Where the ray from the centre at angle a (radians) leaves the rectangle.
P2 edgePoint(const FillShape& s, double a) {
    double c = std::cos(a), sn = std::sin(a);
    // Distance along the ray to the vertical sides; the nearer of this and ty is where it leaves.
    // A ray parallel to a side gets a huge value that loses the min. For a 4 x 2 rectangle at 45
    // degrees ty wins and the point is (1, 1).
    double tx = std::abs(c) > 1e-12 ? s.width / 2 / std::abs(c) : 1e300;
    double ty = std::abs(sn) > 1e-12 ? s.height / 2 / std::abs(sn) : 1e300;
    double t = std::min(tx, ty);
    return {c * t, sn * t};
}

void radial(const FillShape& s, double t, const Pixel& c, std::vector<Vertex>& v, std::vector<std::uint32_t>& idx) {
    double start = s.origin == FillOrigin::Top      ? 90
                   : s.origin == FillOrigin::Left   ? 180
                   : s.origin == FillOrigin::Bottom ? 270
                                                    : 0;
    double dir = s.clockwise ? -1 : 1;  // clockwise on screen = decreasing angle (x right, y up)
    double sweep = t * 360;
    // The boundary: start ray, the corners inside the sweep in order, end ray.
    double rel[6] = {0};
    int n = 1;
    for (P2 k : {P2{1, 1}, P2{-1, 1}, P2{-1, -1}, P2{1, -1}}) {
        // The corner angles depend on the proportions; they are 45, 135 and so on only for a
        // square.
        double a = std::atan2(k.y * s.height, k.x * s.width) * kRadToDeg;
        // The corner's angle measured from the start ray in the sweep's direction. The product
        // stays within -450..450, so adding 720 keeps fmod's input positive and the result in
        // 0..360.
        double r = std::fmod(((a - start) * dir) + 720.0, 360.0);
        // Corners lying on the start or end ray are skipped, as those rays add the same point
        // themselves. At most four pass, so with the two rays rel's six entries suffice.
        if (r > 1e-9 && r < sweep - 1e-9) rel[n++] = r;
    }
    for (int i = 2; i < n; ++i)  // at most four corners: insertion sort
        for (int j = i; j > 1 && rel[j - 1] > rel[j]; --j) std::swap(rel[j - 1], rel[j]);
    rel[n++] = sweep;
    auto centre = static_cast<std::uint32_t>(v.size());
    pushVertex(v, {0, 0}, s, c);
    for (int i = 0; i < n; ++i) pushVertex(v, edgePoint(s, (start + dir * rel[i]) * kDegToRad), s, c);
    // A fan around the centre. On a square filled a quarter clockwise from the top, the boundary
    // is top middle, top right corner and right middle, giving two triangles.
    for (std::uint32_t i = 1; i < static_cast<std::uint32_t>(n); ++i)
        faceTowardsCamera(idx, v, centre, centre + i, centre + i + 1);
}

}  // namespace

void buildFill(const FillShape& s, const Color& color, std::vector<Vertex>& v, std::vector<std::uint32_t>& idx) {
    v.clear();
    idx.clear();
    double t = std::clamp(static_cast<double>(s.amount), 0.0, 1.0);
    // Also keeps zero sizes away from the divisions in pushVertex(); the buffers are left empty.
    if (t <= 0 || s.width <= 0 || s.height <= 0) return;
    Pixel c = toPixel(color);
    if (s.method == FillMethod::Radial) {
        radial(s, t, c, v, idx);
        return;
    }
    FillShape bs = s;
    // A horizontal bar grows from left or right; a vertical one from bottom or top.
    if (s.method == FillMethod::Horizontal && (s.origin == FillOrigin::Bottom || s.origin == FillOrigin::Top))
        bs.origin = FillOrigin::Left;
    if (s.method == FillMethod::Vertical && (s.origin == FillOrigin::Left || s.origin == FillOrigin::Right))
        bs.origin = FillOrigin::Bottom;
    bar(bs, t, c, v, idx);
}

void FilledImage::describe(ClassInfo<FilledImage>& info) {
    FIELD(info, FilledImage, texture);
    FIELD(info, FilledImage, width);
    FIELD(info, FilledImage, height);
    FIELD(info, FilledImage, fillMethod);
    FIELD(info, FilledImage, fillOrigin);
    FIELD(info, FilledImage, clockwise);
    FIELD(info, FilledImage, fillAmount);
    FIELD(info, FilledImage, color);
    FIELD(info, FilledImage, sortingOrder);
}

std::string FilledImage::contentFault() const {
    if (!ArtLibrary::of(world()).hasTexture(texture))
        return "texture naming a texture of content/art (no \"" + texture + "\")";
    return {};
}

void FilledImage::prepare(RenderDevice* device) {
    // Looks the material up again only when the name has changed or none was found last time, so
    // texture can be reassigned at any moment.
    if (!material_ || resolvedTexture_ != texture) {
        material_ = ArtLibrary::of(world()).imageMaterial(texture);
        resolvedTexture_ = texture;
    }
    if (device && material_ && material_->mainTexture) device->prepare(*material_->mainTexture);
}

// Covers the full rectangle whatever the fill amount, so the bounds do not change while a gauge
// moves.
Aabb FilledImage::drawBounds() const {
    Aabb b;
    b.add(Vec3{-width / 2.0, -height / 2.0, 0});
    b.add(Vec3{width / 2.0, height / 2.0, 0});
    return b;
}

void FilledImage::submit(DrawSink& sink) {
    prepare(nullptr);
    if (!material_) return;
    buildFill({width, height, fillMethod, fillOrigin, clockwise, fillAmount}, color, vertices_, indices_);
    sink.geometry(vertices_, indices_, *material_, sink.placement(transform()));
}

}  // namespace zel
