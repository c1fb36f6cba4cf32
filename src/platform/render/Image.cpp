// Image storage, PNG files and the supersampled 2D canvas.
#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/WriteFile.h"

namespace zel {

namespace {
// Converts colours between floats and bytes, blends them into a packed pixel buffer, moves that
// buffer to and from PNG, and rasterises shapes on it. Each canvas shape hands cover() a bounding
// box and an inside test; cover() counts the samples that pass in each pixel and gives that
// fraction to Image::blend as coverage. Blending writes the result straight back as bytes, so
// shapes layer in call order and each layer rounds to 8 bits. The canvas keeps only a reference,
// so its image must outlive it.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Pixel toPixel(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
// Dividing by the same 255 makes byte to float to byte lossless, while a float of 0.5 is stored as
// 128 and comes back as about 0.502.
Color toColor(const Pixel& p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}; }

// Negative sizes become 0 and give an empty image. The buffer is sized from the clamped members,
// which works because width_ and height_ are declared, and so initialised, before pixels_.
Image::Image(int width, int height, const Color& fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, toPixel(fill)) {}

void Image::blend(int x, int y, const Color& c, float coverage) {
    // at() does no bounds check, so pixels outside the image are dropped here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Color d = toColor(at(x, y));
    // "Over" with straight (not premultiplied) alpha.
    float outA = a + d.a * (1 - a);
    // The sum is divided by the new alpha because colours are stored unmultiplied. Half-covered
    // white over a clear pixel gives alpha 0.5 and red 0.5 / 0.5 = 1, so an edge stays white
    // instead of darkening.
    Color o{0, 0, 0, outA};
    if (outA > 0) {
        o.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        o.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        o.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    }
    at(x, y) = toPixel(o);
}

void Image::flipVertically() {
    // Stops at the middle: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_,
                         pixels_.begin() + static_cast<std::ptrdiff_t>(y + 1) * width_,
                         pixels_.begin() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_);
}

// x1 and y1 are exclusive. Channels are averaged separately, without weighting colour by alpha, so
// clear pixels still pull the colour towards their own.
Color Image::average(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    double s[4] = {0, 0, 0, 0};
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Pixel& p = at(x, y);
            s[0] += p.r;
            s[1] += p.g;
            s[2] += p.b;
            s[3] += p.a;
        }
    // An empty or fully clipped rectangle has no mean; returning here also avoids dividing by
    // zero.
    if (n == 0) return Color::clear();
    auto f = [&](int i) { return static_cast<float>(s[i] / n / 255.0); };
    return {f(0), f(1), f(2), f(3)};
}

bool Image::writePng(const std::string& path, std::string& err) const {
    if (empty()) {
        err = "nothing to write (empty image)";
        return false;
    }
    // Encoded in memory, then written with every step checked: stb's own file
    // writer ignores write errors, so a full disk would leave a short PNG.
    std::string png;
    // The encoder may deliver its output in several pieces, so each is appended. The lambda
    // captures nothing because stb takes a plain function pointer; the string travels through ctx.
    auto append = [](void* ctx, void* bytes, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, data(), width_ * 4)) {
        err = "cannot encode " + path;
        return false;
    }
    return writeWholeFile(path, png, err);
}

bool Image::readPng(const std::string& path, Image& out, std::string& err) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the decoded size matches the w * h * 4
    // bytes copied below. On failure `out` keeps its old content.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) {
        err = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out = Image(w, h);
    std::memcpy(out.data(), px, out.byteSize());
    stbi_image_free(px);
    return true;
}

// --- canvas ---------------------------------------------------------------------

template <class Inside>
void Canvas::cover(double x0, double y0, double x1, double y1, const Color& c, Inside inside) {
    // With no shortcut test, each pixel has its 16 samples checked. Rings, polygons and lines come
    // this way.
    cover(x0, y0, x1, y1, c, inside, [](double, double, double, double) { return false; });
}

template <class Inside, class Whole>
void Canvas::cover(double x0, double y0, double x1, double y1, const Color& c, Inside inside, Whole whole) {
    // Rounding outwards keeps partly covered border pixels, and clipping to the image keeps the
    // loops short for shapes that hang over its edge.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(image_.width(), static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(image_.height(), static_cast<int>(std::ceil(y1)));
    constexpr int kSub = 4;
    // The offsets are 0.125 and 0.875; samples sit at the centres of a 4x4 grid, never on the
    // pixel's border.
    constexpr double kFirst = 0.5 / kSub, kLast = (kSub - 0.5) / kSub;  // the outermost sample offsets
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            if (whole(x + kFirst, y + kFirst, x + kLast, y + kLast)) {
                image_.blend(x, y, c, 1.0f);
                continue;
            }
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    if (inside(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub)) ++hits;
            // A rectangle from x = 0 to 2.5 catches the samples at 2.125 and 2.375 in pixel 2: 8
            // hits of 16, so coverage 0.5.
            if (hits) image_.blend(x, y, c, static_cast<float>(hits) / (kSub * kSub));
        }
}

// This blends like any other shape: a translucent colour tints what is there, and a fully clear
// one changes nothing.
void Canvas::fill(const Color& c) { fillRect(0, 0, image_.width(), image_.height(), c); }

void Canvas::fillRect(double x0, double y0, double x1, double y1, const Color& c) {
    // Left and top edges are in, right and bottom out, so two rectangles sharing an edge never
    // both claim a sample.
    auto inside = [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    // A box is convex: its samples are all in when the outermost ones are.
    cover(x0, y0, x1, y1, c, inside,
          [&](double xa, double ya, double xb, double yb) { return inside(xa, ya) && inside(xb, yb); });
}

void Canvas::fillRoundedRect(double x0, double y0, double x1, double y1, double radius, const Color& c) {
    // A radius above half the shorter side would make the corner circles overlap and the clamps
    // below run with crossed limits.
    double r = std::clamp(radius, 0.0, std::min(x1 - x0, y1 - y0) / 2);
    cover(
        x0, y0, x1, y1, c,
        [&](double x, double y) {
            if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
            // Finds the nearest point of the box shrunk by r; the sample is in when that point is
            // within r. For a 10x10 box with r = 3, sample (0.125, 0.125) is nearest to (3, 3),
            // squared distance about 16.5 against 9, so it is out.
            double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
            double dx = x - cx, dy = y - cy;
            return dx * dx + dy * dy <= r * r;
        },
        [&](double xa, double ya, double xb, double yb) {
            // Inside the band between the top and bottom corners a sample's
            // dy is exactly 0 and its |dx| at most r: it is in. The same across
            // the band between the left and right corners. The margin keeps
            // rounding on the outer edges from ever deciding it.
            constexpr double kMargin = 1e-6;
            bool inX = xa >= x0 + kMargin && xb < x1 - kMargin, inY = ya >= y0 + kMargin && yb < y1 - kMargin;
            bool bandX = xa >= x0 + r && xb <= x1 - r, bandY = ya >= y0 + r && yb <= y1 - r;
            return inX && inY && (bandX || bandY);
        });
}

// With an inner radius of 0 the hole test passes for every sample, leaving a full disc.
void Canvas::fillCircle(double cx, double cy, double r, const Color& c) { fillRing(cx, cy, r, 0, c); }

void Canvas::fillRing(double cx, double cy, double rOuter, double rInner, const Color& c) {
    cover(cx - rOuter, cy - rOuter, cx + rOuter, cy + rOuter, c, [&](double x, double y) {
        double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 <= rOuter * rOuter && d2 >= rInner * rInner;
    });
}

void Canvas::fillPolygon(const std::vector<Point2>& pts, const Color& c) {
    if (pts.size() < 3) return;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Point2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    cover(x0, y0, x1, y1, c, [&](double x, double y) {
        bool in = false;
        // j starts at the last point, so the outline closes itself.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point2& a = pts[i];
            const Point2& b = pts[j];
            // Each edge crossed to the right of the sample flips the result. Comparing with > on
            // both ends counts a shared vertex once and skips horizontal edges, which would
            // otherwise divide by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Canvas::line(double x0, double y0, double x1, double y1, double w, const Color& c) {
    double r = w / 2;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    cover(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
          [&](double x, double y) {
              // Clamping t to the segment's ends is what rounds the caps. A zero-length line uses
              // t = 0 and draws a dot of diameter w.
              double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
              double px = x0 + t * dx - x, py = y0 + t * dy - y;
              return px * px + py * py <= r * r;
          });
}

}  // namespace zel
