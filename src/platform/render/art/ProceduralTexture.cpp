// Painting the procedural textures.
#include "platform/render/art/ProceduralTexture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/RenderFields.h"
#include "platform/render/Texture.h"
#include "platform/render/art/Icons.h"
#include "platform/render/text/Font.h"

namespace zel {

namespace {

using nlohmann::json;

// Counts (stripes, cells, rows, lanes, ...) stop at the largest image side, so
// every loop over them is bounded by the image; other whole numbers (seeds)
// are clamped into int's range.
constexpr int kMaxSide = 4096;
// Both this and its negative fit an int, whose largest value is 2147483647, so whole() can cast
// either bound exactly.
constexpr int kMaxWhole = 2000000000;

// Typed access to one description. num, whole and str fall back to the default when a key is
// missing or holds another type; only color and colors can fail, and they say why in err. It holds
// references, so the description and the error string must outlive it.
struct Reader {
    const json& d;
    std::string& err;
    double num(const char* key, double def) const {
        return d.contains(key) && d[key].is_number() ? d[key].get<double>() : def;
    }
    // Clamped while still a double: a cast of a number past int's range is undefined.
    int whole(const char* key, int def, int lo = -kMaxWhole, int hi = kMaxWhole) const {
        // The default passes through the clamp as well: paintWindows asks for 8 rows by default,
        // and on a picture one pixel high gets 1.
        return static_cast<int>(std::clamp(num(key, def), static_cast<double>(lo), static_cast<double>(hi)));
    }
    std::string str(const char* key, const char* def) const {
        return d.contains(key) && d[key].is_string() ? d[key].get<std::string>() : std::string(def);
    }
    // A missing key is a success with the default, a present but unreadable one is a failure. out
    // is set first, so it holds def on the early return.
    bool color(const char* key, Color& out, const Color& def) const {
        out = def;
        if (!d.contains(key)) return true;
        if (colorFromJson(d[key], out)) return true;
        err = std::string("\"") + key + "\" is not a colour ([r, g, b(, a)] or \"#rrggbb\")";
        return false;
    }
    // On success out has at least one colour, as long as the caller's defaults do. The painters
    // rely on that when they compute cs.size() - 1 or take a remainder by cs.size().
    bool colors(std::vector<Color>& out, std::vector<Color> def) const {
        if (!d.contains("colors")) {
            out = std::move(def);
            return true;
        }
        out.clear();
        // A JSON null iterates as an empty list, so it ends at the "is empty" error below.
        for (const auto& c : d["colors"]) {
            Color col;
            if (!colorFromJson(c, col)) {
                err = "\"colors\" holds something that is not a colour";
                return false;
            }
            out.push_back(col);
        }
        if (out.empty()) {
            err = "\"colors\" is empty";
            return false;
        }
        return true;
    }
};

// Mixes two coordinates and a seed into 32 bits. All the arithmetic is on unsigned 64-bit values,
// so overflow wraps in a defined way and negative coordinates are fine. Nothing but the arguments
// goes in, so repainting a description repeats its picture; changing a constant changes every
// seeded texture.
std::uint32_t hash3(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    auto h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
             static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
             (static_cast<std::uint64_t>(seed) + 0x165667B19E3779F9ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

// Dividing by 2^32 gives 0 up to but not including 1. Comparisons such as u < share depend on it:
// a share of 1 accepts every value, a share of 0 none.
double unitHash(std::int64_t x, std::int64_t y, std::uint32_t seed) { return hash3(x, y, seed) / 4294967296.0; }

// Value noise in 0..1 that tiles with the given period (in lattice cells).
double valueNoise(double x, double y, int period, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again: with period 8, -1 becomes -1, then 7.
    auto wrap = [&](std::int64_t v) { return ((v % period) + period) % period; };
    auto x0 = static_cast<std::int64_t>(std::floor(x)), y0 = static_cast<std::int64_t>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Smoothstep weights: their slope is 0 at both ends, so neighbouring cells meet without a
    // crease. A fraction of 0.25 becomes 0.15625, and 0.5 stays 0.5.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Wrapping before hashing is what makes the noise tile: the lattice point at period gets the
    // same value as the one at 0.
    auto v = [&](std::int64_t i, std::int64_t j) { return unitHash(wrap(i), wrap(j), seed); };
    double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
    double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Alpha stays as it is, so a darker shade is no more see-through. k may be above 1 (noise and
// grain do that), which can leave channels over 1.
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

bool paintGradient(const Reader& r, Image& img) {
    std::vector<Color> cs;
    if (!r.colors(cs, {Color::white(), Color::black()})) return false;
    bool horizontal = r.str("direction", "vertical") == "horizontal";
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Sampled at pixel centres, so t stays strictly between 0 and 1.
            double t = horizontal ? (x + 0.5) / img.width() : (y + 0.5) / img.height();
            // Spreads the colours evenly with the first and last at the ends. With three colours
            // and a height of 4, row 2 has t = 0.625 and k = 1.25, so it lies a quarter of the way
            // from colour 1 to colour 2. A single colour gives k = 0 and a flat fill.
            double k = t * static_cast<double>(cs.size() - 1);
            auto i = std::min(static_cast<std::size_t>(k), cs.size() - 1);
            auto j = std::min(i + 1, cs.size() - 1);
            img.at(x, y) = toPixel(Color::lerp(cs[i], cs[j], static_cast<float>(k - static_cast<double>(i))));
        }
    return true;
}

bool paintStripes(const Reader& r, Image& img) {
    std::vector<Color> cs;
    if (!r.colors(cs, {Color::white(), Color::black()})) return false;
    int count = r.whole("count", 8, 1, kMaxSide);
    std::string dir = r.str("direction", "horizontal");
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            double u = (x + 0.5) / img.width(), v = (y + 0.5) / img.height();
            // The diagonal sum runs up to 2, and fmod folds it back below 1, so the stripes
            // continue across the image's edges.
            double t = dir == "vertical" ? u : dir == "diagonal" ? std::fmod(u + v, 1.0) : v;
            // With 8 stripes of two colours, t = 0.3 gives 2.4, band 2, and so the first colour.
            // The pattern repeats cleanly only if count is a multiple of the number of colours:
            // three stripes of two colours run a, b, a, and the next tile starts with a again.
            auto band = static_cast<std::size_t>(std::floor(t * count)) % cs.size();
            img.at(x, y) = toPixel(cs[band]);
        }
    return true;
}

bool paintChecker(const Reader& r, Image& img) {
    std::vector<Color> cs;
    if (!r.colors(cs, {Color::white(), Color::black()})) return false;
    int cx = 8, cy = 8;
    // Anything but an array of exactly two entries keeps the 8 by 8 default; within such an array,
    // an entry that is not a number counts as 1.
    if (r.d.contains("cells") && r.d["cells"].is_array() && r.d["cells"].size() == 2) {
        auto cell = [&](const json& v) {
            return v.is_number() ? static_cast<int>(std::clamp(v.get<double>(), 1.0, double{kMaxSide})) : 1;
        };
        cx = cell(r.d["cells"][0]);
        cy = cell(r.d["cells"][1]);
    }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Multiplying before the integer division keeps cells even when the width is no
            // multiple of cx: at width 64 with 8 cells, x = 20 gives 160 / 64 = 2. The product
            // stays under 4096 * 4096, well inside int.
            int i = x * cx / img.width(), j = y * cy / img.height();
            img.at(x, y) = toPixel(cs[static_cast<std::size_t>(i + j) % cs.size()]);
        }
    return true;
}

bool paintNoise(const Reader& r, Image& img) {
    Color base;
    if (!r.color("base", base, {0.5f, 0.5f, 0.5f, 1})) return false;
    double variation = r.num("variation", 0.15);
    int period = r.whole("scale", 8, 1, kMaxSide);
    // At most 8 octaves, so the shift below reaches at most 4096 << 7 = 524288 and cannot
    // overflow.
    int octaves = std::clamp(r.whole("octaves", 3), 1, 8);
    auto seed = static_cast<std::uint32_t>(r.whole("seed", 1));
    // A band wrapped round the sky would show its top and bottom rows as hard
    // lines: "edgeFade" eases the alpha to 0 over that share of the height at both.
    double fade = std::clamp(r.num("edgeFade", 0.0), 0.0, 0.5);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            double sum = 0, amp = 1, total = 0;
            for (int o = 0; o < octaves; ++o) {
                // Each octave doubles the lattice and passes its own period to valueNoise, so a
                // whole number of periods spans the image and every octave tiles. The seed moves
                // on with o, so the octaves do not repeat one another's values.
                int p = period << o;
                sum += amp * valueNoise((x + 0.5) * p / img.width(), (y + 0.5) * p / img.height(), p, seed + o);
                total += amp;
                amp *= 0.5;
            }
            // Dividing by total brings the sum back to 0..1 whatever the octave count, and the
            // rest maps it to 1 - variation .. 1 + variation: 0.85 to 1.15 by default.
            auto k = static_cast<float>(1 + variation * (sum / total * 2 - 1));
            Color c = scaled(base, k);
            // The check also keeps the division by fade away from zero. With a fade of 0.1, a row
            // at v = 0.05 has e = 0.5 and keeps half its alpha.
            if (fade > 0) {
                double v = (y + 0.5) / img.height(), e = std::clamp(std::min(v, 1 - v) / fade, 0.0, 1.0);
                c.a *= static_cast<float>(e * e * (3 - 2 * e));
            }
            img.at(x, y) = toPixel(c);
        }
    return true;
}

// Across the image is across the road (u), down the image is along it (v).
bool paintRoad(const Reader& r, Image& img) {
    Color base, mark, edge;
    // The order of these reads matters: edge takes mark as its default, so mark must have been
    // read first.
    if (!r.color("base", base, {0.22f, 0.22f, 0.24f, 1}) || !r.color("mark", mark, {0.95f, 0.95f, 0.95f, 1}) ||
        !r.color("edge", edge, mark))
        return false;
    int lanes = r.whole("lanes", 3, 1, kMaxSide);
    double dash = std::clamp(r.num("dash", 0.5), 0.0, 1.0), markW = r.num("markWidth", 0.02);
    double shoulder = std::clamp(r.num("shoulder", 0.04), 0.0, 0.4), grain = r.num("grain", 0.03);
    auto seed = static_cast<std::uint32_t>(r.whole("seed", 1));
    Canvas cv(img);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.at(x, y) = toPixel(scaled(base, static_cast<float>(1 + grain * (unitHash(x, y, seed) * 2 - 1))));
    double w = img.width(), h = img.height(), mw = markW * w;
    double left = shoulder * w, right = (1 - shoulder) * w;
    cv.fillRect(left - mw / 2, 0, left + mw / 2, h, edge);
    cv.fillRect(right - mw / 2, 0, right + mw / 2, h, edge);
    // Starts at 1, as the outer borders are the edge lines above; one lane gets no marks. At width
    // 64 with the default shoulder the road runs from 2.56 to 61.44, and three lanes put marks at
    // about 22.2 and 41.8.
    for (int i = 1; i < lanes; ++i) {
        double x = left + (right - left) * i / lanes;
        // One dash per tile, centred, so the marks run on across repeats.
        double d0 = h * (1 - dash) / 2;
        // At height 64 with dash 0.5, d0 is 16: the mark covers 16 to 48, and the 16 left at
        // either end join the next tile's into a gap of 32.
        cv.fillRect(x - mw / 2, d0, x + mw / 2, h - d0, mark);
    }
    return true;
}

// Broken glass round an impact point: crooked cracks running out from it,
// each forking once, linked by short arcs of ring cracks, over a clear
// ground, with a small crushed star at the point itself.
bool paintCracks(const Reader& r, Image& img) {
    Color crack;
    if (!r.color("color", crack, {1, 1, 1, 0.8f})) return false;
    int rays = r.whole("rays", 14, 3, 64), rings = r.whole("rings", 3, 0, 16);
    double cu = std::clamp(r.num("centerX", 0.5), 0.0, 1.0), cv0 = std::clamp(r.num("centerY", 0.5), 0.0, 1.0);
    double width = std::clamp(r.num("lineWidth", 0.006), 0.0005, 0.1);
    auto seed = static_cast<std::uint32_t>(r.whole("seed", 1));
    Canvas cv(img);
    const double w = img.width(), h = img.height(), s = std::max(w, h), lw = std::max(1.0, width * s);
    // No point of the image is farther than its diagonal, at most 1.414 * s, from the impact.
    // Segments stray at most 0.175 radians from their ray, so 1.5 * s of them still advance about
    // 1.477 * s and run off the picture.
    const double cx = cu * w, cy = cv0 * h, reach = 1.5 * s;
    std::vector<double> angles;
    for (int i = 0; i < rays; ++i) {
        // Moves a ray by at most 0.35 of its slot, so neighbours stay at least 0.3 of a slot apart
        // and the angles remain in ascending order, which the ring cracks below depend on.
        double jitter = (unitHash(i, 0, seed) - 0.5) * 0.7;
        angles.push_back((i + 0.5 + jitter) * 2 * kPi / rays);
    }
    auto at = [&](double a, double d) { return Point2{cx + std::cos(a) * d, cy + std::sin(a) * d}; };
    // Each ray: segments that wander a little off their heading, thinner as they go.
    for (int i = 0; i < rays; ++i) {
        double a = angles[static_cast<std::size_t>(i)], d = 0, x = cx, y = cy;
        for (int k = 0; d < reach; ++k) {
            // Every step is at least 0.05 * s, so a ray ends after about 30 segments. The second
            // hash argument keeps the random choices apart: steps start at 1, headings at 100, the
            // fork uses 200 and the rings 300 and 400 onwards. Longer rays would need those ranges
            // spread out.
            double step = s * (0.05 + 0.08 * unitHash(i, k + 1, seed));
            double heading = a + (unitHash(i, k + 100, seed) - 0.5) * 0.35;
            double nx = x + std::cos(heading) * step, ny = y + std::sin(heading) * step;
            double thin = std::max(0.35, 1.0 - d / reach);
            cv.line(x, y, nx, ny, lw * thin, crack);
            if (k == 2) {  // one fork per ray
                double fa = heading + (unitHash(i, 200, seed) < 0.5 ? -0.5 : 0.5);
                cv.line(nx, ny, nx + std::cos(fa) * s * 0.2, ny + std::sin(fa) * s * 0.2, lw * thin * 0.7, crack);
            }
            x = nx, y = ny, d += step;
        }
    }
    // Ring cracks: from one ray to the next at a few distances, not all the way round.
    for (int ring = 0; ring < rings; ++ring) {
        double base = s * (0.06 + 0.09 * ring);
        for (int i = 0; i < rays; ++i) {
            if (unitHash(i, 300 + ring, seed) < 0.35) continue;
            double a0 = angles[static_cast<std::size_t>(i)], a1 = angles[static_cast<std::size_t>((i + 1) % rays)];
            // Only the pair from the last ray to the first wraps. With a0 = 6.0 and a1 = 0.2,
            // adding a full turn puts the middle at about 6.24, between the two; without it the
            // middle would be 3.1, on the far side.
            if (a1 < a0) a1 += 2 * kPi;
            // The radius is hashed from the ray, not from the link, so one link ends exactly where
            // the next one on the same ring starts.
            double d0 = base * (0.85 + 0.3 * unitHash(i, 400 + ring, seed));
            double d1 = base * (0.85 + 0.3 * unitHash((i + 1) % rays, 400 + ring, seed));
            Point2 p = at(a0, d0), q = at(a1, d1), m = at((a0 + a1) / 2, (d0 + d1) / 2 * 0.92);
            cv.line(p.x, p.y, m.x, m.y, lw * 0.6, crack);
            cv.line(m.x, m.y, q.x, q.y, lw * 0.6, crack);
        }
    }
    // The crushed point where it was struck.
    Color dust = crack;
    dust.a *= 0.45f;
    cv.fillCircle(cx, cy, s * 0.025, dust);
    cv.fillCircle(cx, cy, s * 0.01, crack);
    return true;
}

bool paintWindows(const Reader& r, Image& img) {
    Color wall, lit, dark;
    if (!r.color("wall", wall, {0.75f, 0.73f, 0.7f, 1}) || !r.color("window", lit, {1, 0.86f, 0.5f, 1}) ||
        !r.color("dark", dark, {0.15f, 0.17f, 0.22f, 1}))
        return false;
    // A window is at least a pixel: more rows or columns than the image has are its size.
    int rows = r.whole("rows", 8, 1, img.height()), cols = r.whole("columns", 4, 1, img.width());
    // A margin of at most 0.45 on each side leaves a window at least a tenth of its cell.
    double share = std::clamp(r.num("lit", 0.5), 0.0, 1.0), margin = std::clamp(r.num("margin", 0.25), 0.0, 0.45);
    auto seed = static_cast<std::uint32_t>(r.whole("seed", 1));
    Canvas cv(img);
    cv.fill(wall);
    double cw = static_cast<double>(img.width()) / cols, ch = static_cast<double>(img.height()) / rows;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            double u = unitHash(i, j, seed);
            // The brightness uses swapped coordinates and another seed, so it is not tied to the
            // draw that decided whether the window is lit.
            Color c = u < share ? scaled(lit, static_cast<float>(0.85 + 0.15 * unitHash(j, i, seed + 1))) : dark;
            // At 64 pixels and 4 columns a cell is 16 wide; the default margin takes 4 from each
            // side, so column 1 is painted from 20 to 28.
            cv.fillRect(i * cw + cw * margin, j * ch + ch * margin, (i + 1) * cw - cw * margin,
                        (j + 1) * ch - ch * margin, c);
        }
    return true;
}

bool paintButton(const Reader& r, Image& img) {
    Color face, labelColor, iconColor, border;
    if (!r.color("face", face, {0.2f, 0.55f, 0.95f, 1}) || !r.color("labelColor", labelColor, Color::white()) ||
        !r.color("iconColor", iconColor, labelColor) || !r.color("border", border, Color::clear()))
        return false;
    // Unlike the Reader calls, value() throws if "pressed" is present but not a boolean; paintAt
    // catches that and turns it into an error.
    bool pressed = r.d.value("pressed", false);
    double W = img.width(), H = img.height();
    double drop = std::round(H * 0.03), radius = r.num("radius", 0.25) * H;
    Canvas cv(img);
    // The face is equally high in both states and only moves: at height 128 drop is 4, so it
    // covers 0 to 124 normally and 4 to 128 when pressed.
    double top = pressed ? drop : 0, bottom = pressed ? H : H - drop;
    if (!pressed) cv.fillRoundedRect(0, drop, W, H, radius, scaled(face, 0.65f));  // the lip under the raised face
    Color f = pressed ? scaled(face, 0.8f) : face;
    if (border.a > 0) {
        double bw = std::max(2.0, H * 0.04);
        cv.fillRoundedRect(0, top, W, bottom, radius, border);
        // The border is a full shape with a smaller face painted over it, so the order matters.
        // The inner radius shrinks by bw to keep the ring even round the corners.
        cv.fillRoundedRect(bw, top + bw, W - bw, bottom - bw, std::max(0.0, radius - bw), f);
    } else {
        cv.fillRoundedRect(0, top, W, bottom, radius, f);
    }
    std::string label = r.str("label", ""), icon = r.str("icon", "");
    double fh = bottom - top, mid = top + fh / 2;
    double iconSize = icon.empty() ? 0 : fh * 0.55, textH = fh * 0.42;
    std::shared_ptr<Font> font;
    std::u32string text = decodeUtf8(label);
    double textW = 0;
    // The font is fetched only for a non-empty label, so a button with just an icon needs none.
    if (!text.empty()) {
        font = Font::get(r.str("font", Font::kBold), r.err);
        if (!font) return false;
        textW = font->lineWidth(text) * textH;
    }
    double gap = iconSize > 0 && textW > 0 ? fh * 0.15 : 0;
    // Icon, gap and text are centred as one group: at width 256, with 68 for the icon, 18 for the
    // gap and 100 for the text, it starts at 35.
    double x = (W - (iconSize + gap + textW)) / 2;
    // This also runs on the 1x1 check picture: iconSize is 0.55 there, not 0, so an unknown icon
    // name is still found before the real painting.
    if (iconSize > 0 && !drawIcon(cv, icon, x + iconSize / 2, mid, iconSize, iconColor)) {
        r.err = "no icon named \"" + icon + "\"";
        return false;
    }
    // With an ascent of 0.8 the baseline lies 0.3 of textH below mid, so the text box reaches half
    // of textH above and below it. This takes ascender and descender to add up to 1.
    if (font) {
        // Centre the ascender-to-descender box on the face.
        double baseline = mid + textH * (font->ascent() - 0.5);
        font->paint(cv, text, x + iconSize + gap, baseline, textH, labelColor);
    }
    return true;
}

}  // namespace

namespace {
// dry: everything is read and checked as for painting, on a 1x1 picture; the
// real size comes back in w and h.
bool paintAt(const json& desc, Image& out, std::string& err, bool dry, int& w, int& h) {
    if (!desc.is_object()) {
        err = "a texture description is an object with a \"kind\"";
        return false;
    }
    Reader r{desc, err};
    std::string kind = r.str("kind", "");
    w = r.whole("width", kind == "button" ? 256 : 64, 1, kMaxSide);
    h = r.whole("height", kind == "button" ? 128 : 64, 1, kMaxSide);
    out = dry ? Image(1, 1, Color::clear()) : Image(w, h, Color::clear());
    // The painters must stay inside this try, as their direct value() calls can throw on a wrong
    // type.
    try {
        if (kind == "solid") {
            Color c;
            if (!r.color("color", c, Color::white())) return false;
            Canvas(out).fill(c);
            return true;
        }
        if (kind == "gradient") return paintGradient(r, out);
        if (kind == "stripes") return paintStripes(r, out);
        if (kind == "checker") return paintChecker(r, out);
        if (kind == "noise") return paintNoise(r, out);
        if (kind == "road") return paintRoad(r, out);
        if (kind == "windows") return paintWindows(r, out);
        if (kind == "cracks") return paintCracks(r, out);
        if (kind == "button") return paintButton(r, out);
    } catch (const json::exception& e) {
        err = std::string("a value of the wrong type (") + e.what() + ")";
        return false;
    }
    err = "kind \"" + kind + "\" is none of solid, gradient, stripes, checker, noise, road, windows, button";
    return false;
}

}  // namespace

// On failure out may already hold a clear or partly painted image, so callers should go by the
// result.
bool paintTexture(const json& desc, Image& out, std::string& err) {
    int w = 0, h = 0;
    return paintAt(desc, out, err, false, w, h);
}

// Checked now, painted when a device first uploads it (never with the null device).
std::shared_ptr<Texture> buildTexture(const std::string& name, const json& desc, std::string& err) {
    Image probe;
    int w = 0, h = 0;
    if (!paintAt(desc, probe, err, true, w, h)) return nullptr;
    // The painter copies desc because it runs later, when the caller's JSON may be gone. The size
    // comes from the check above, so it is known before anything is painted.
    auto t = std::make_shared<Texture>(
        w, h,
        [desc] {
            Image img;
            std::string ignored;  // the description passed the check above
            paintTexture(desc, img, ignored);
            return img;
        },
        name);
    t->repeat = desc.value("repeat", desc.value("kind", "") != "button");
    t->smooth = desc.value("smooth", true);
    return t;
}

}  // namespace zel
