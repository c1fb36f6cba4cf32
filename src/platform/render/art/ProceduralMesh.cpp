// Procedural meshes. Every triangle is added through tri()/quadFace(), which
// keep the winding rule of Mesh.h (cross(b - a, c - a) along the outward normal).
#include "platform/render/art/ProceduralMesh.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

// Builds triangle meshes from JSON descriptions: single shapes, or compounds of several shapes
// grouped by material slot. Most surfaces come from grid(), which samples a function for position
// and normal and joins the samples through tri(); caps are fans around a centre vertex. The shape
// functions append to the mesh they are given, while buildMesh() reads the description, picks the
// shape and then places it. Counts from content are range-checked before any geometry is made, and
// errors travel back as text in err.
void addVertex(Mesh& m, const Vec3& p, const Vec3& n, double u, double v) {
    Vertex vx;
    vx.px = static_cast<float>(p.x);
    vx.py = static_cast<float>(p.y);
    vx.pz = static_cast<float>(p.z);
    Vec3 nn = n.normalized();
    vx.nx = static_cast<float>(nn.x);
    vx.ny = static_cast<float>(nn.y);
    vx.nz = static_cast<float>(nn.z);
    vx.u = static_cast<float>(u);
    vx.v = static_cast<float>(v);
    m.vertices.push_back(vx);
}

// Adds triangle (a, b, c) of existing vertices, flipped if needed so that it
// faces along `outward`.
void tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    auto pos = [&](std::uint32_t i) {
        const Vertex& v = m.vertices[i];
        return Vec3{v.px, v.py, v.pz};
    };
    Vec3 n = cross(pos(b) - pos(a), pos(c) - pos(a));
    if (dot(n, outward) < 0) std::swap(b, c);
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// A grid of (nu+1) x (nv+1) vertices from f(u, v) -> position and normal, u, v in 0..1.
// Makes room for `vertices` and `indices` more, growing as push_back would (a
// shape built from several grids then still grows geometrically).
void reserveMore(Mesh& m, std::size_t vertices, std::size_t indices) {
    auto grow = [](auto& v, std::size_t more) {
        if (v.size() + more > v.capacity()) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
    };
    grow(m.vertices, vertices);
    grow(m.indices, indices);
}

template <class F>
void grid(Mesh& m, int nu, int nv, F f) {
    reserveMore(m, static_cast<std::size_t>(nu + 1) * static_cast<std::size_t>(nv + 1),
                static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv) * 6);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            double u = static_cast<double>(i) / nu, v = static_cast<double>(j) / nv;
            auto [p, n] = f(u, v);
            addVertex(m, p, n, u, v);
        }
    auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Orient each cell by the mean normal of its corners.
            const Vertex& v0 = m.vertices[at(i, j)];
            const Vertex& v1 = m.vertices[at(i + 1, j + 1)];
            Vec3 out{v0.nx + v1.nx, v0.ny + v1.ny, v0.nz + v1.nz};
            tri(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), out);
            tri(m, at(i, j), at(i + 1, j + 1), at(i, j + 1), out);
        }
}

// What a surface function hands to grid(), which unpacks it by position: the point first, then the
// normal.
struct PN {
    Vec3 p, n;
};

// One face of a box: centre c, axes a (u) and b (v) spanning half sizes.
void boxFace(Mesh& m, const Vec3& c, const Vec3& a, const Vec3& b, const Vec3& n) {
    // Maps u and v from 0..1 to -1..1, so a and b reach from the centre to the edges.
    grid(m, 1, 1, [&](double u, double v) { return PN{c + a * (u * 2 - 1) + b * (v * 2 - 1), n}; });
}

}  // namespace

namespace shapes {

// Each face has four vertices of its own, 24 in all, because a shared corner could hold only one
// normal and the edges would look soft. Around the four upright sides the u axis turns with the
// face, so opposite sides do not mirror the texture.
void box(Mesh& m, const Vec3& s) {
    Vec3 h = s * 0.5;
    boxFace(m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
    boxFace(m, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
    boxFace(m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
    boxFace(m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
    boxFace(m, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    boxFace(m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
}

void plane(Mesh& m, double w, double d, int segX, int segZ, double rx, double rz) {
    auto base = m.vertices.size();
    grid(m, std::max(segX, 1), std::max(segZ, 1), [&](double u, double v) {
        return PN{{(u - 0.5) * w, 0, (v - 0.5) * d}, {0, 1, 0}};
    });
    // Only the vertices added by this call are scaled. With rx = 4, u runs from 0 to 4 across the
    // width.
    for (auto i = base; i < m.vertices.size(); ++i) {
        m.vertices[i].u *= static_cast<float>(rx);
        m.vertices[i].v *= static_cast<float>(rz);
    }
}

void quad(Mesh& m, double w, double h) {
    grid(m, 1, 1, [&](double u, double v) { return PN{{(u - 0.5) * w, (v - 0.5) * h, 0}, {0, 0, -1}}; });
}

// The side has seg + 1 columns: the last lies on the first but has u = 1 instead of 0, so the
// texture does not run backwards across the closing strip. Fewer than 3 segments would enclose no
// volume, hence the minimum.
void cylinder(Mesh& m, double r, double h, int seg, bool caps) {
    seg = std::max(seg, 3);
    grid(m, seg, 1, [&](double u, double v) {
        double a = u * 2 * kPi;
        Vec3 n{std::sin(a), 0, std::cos(a)};
        return PN{Vec3{n.x * r, (v - 0.5) * h, n.z * r}, n};
    });
    if (!caps) return;
    for (int side = -1; side <= 1; side += 2) {
        Vec3 n{0, static_cast<double>(side), 0};
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        // The caps get new vertices, since the rim needs a vertical normal here and a sideways one
        // on the side. With 24 segments that makes 50 vertices for the side and 26 for each cap.
        addVertex(m, {0, side * h / 2, 0}, n, 0.5, 0.5);
        for (int i = 0; i <= seg; ++i) {
            double a = 2 * kPi * i / seg;
            // The texture coordinates trace a circle of radius 0.5 about (0.5, 0.5), so the cap
            // shows the disc cut from the middle of the texture.
            addVertex(m, {std::sin(a) * r, side * h / 2, std::cos(a) * r}, n, 0.5 + std::sin(a) / 2,
                      0.5 + std::cos(a) / 2);
        }
        for (int i = 0; i < seg; ++i)
            tri(m, centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i), n);
    }
}

void cone(Mesh& m, double r, double h, int seg) {
    seg = std::max(seg, 3);
    double slope = r / h;  // the side normal tilts up by the slope
    grid(m, seg, 1, [&](double u, double v) {
        double a = u * 2 * kPi;
        Vec3 n = Vec3{std::sin(a), slope, std::cos(a)}.normalized();
        // The apex is one ring of coincident vertices so each keeps its own normal.
        double rr = r * (1 - v);
        return PN{Vec3{std::sin(a) * rr, (v - 0.5) * h, std::cos(a) * rr}, n};
    });
    // Drop the degenerate triangles at the apex ring.
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        auto p = [&](std::uint32_t k) {
            const Vertex& v = m.vertices[k];
            return Vec3{v.px, v.py, v.pz};
        };
        Vec3 a = p(m.indices[i]), b = p(m.indices[i + 1]), c = p(m.indices[i + 2]);
        if (cross(b - a, c - a).sqrLength() > 1e-14)
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    m.indices = std::move(kept);
    Vec3 down{0, -1, 0};
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    addVertex(m, {0, -h / 2, 0}, down, 0.5, 0.5);
    for (int i = 0; i <= seg; ++i) {
        double a = 2 * kPi * i / seg;
        addVertex(m, {std::sin(a) * r, -h / 2, std::cos(a) * r}, down, 0.5 + std::sin(a) / 2, 0.5 + std::cos(a) / 2);
    }
    for (int i = 0; i < seg; ++i)
        tri(m, centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i), down);
}

// Pole cells collapse to slivers; drops the zero-area halves from `first` on.
void dropSlivers(Mesh& m, double r, std::size_t first = 0) {
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    kept.assign(m.indices.begin(), m.indices.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i < m.indices.size(); i += 3) {
        auto p = [&](std::uint32_t k) {
            const Vertex& vx = m.vertices[k];
            return Vec3{vx.px, vx.py, vx.pz};
        };
        Vec3 a = p(m.indices[i]), b = p(m.indices[i + 1]), c = p(m.indices[i + 2]);
        if (cross(b - a, c - a).sqrLength() > 1e-14 * r * r)
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    m.indices = std::move(kept);
}

void sphere(Mesh& m, double r, int seg, int rings) {
    std::size_t first = m.indices.size();
    grid(m, std::max(seg, 3), std::max(rings, 2), [&](double u, double v) {
        double a = u * 2 * kPi, b = (v - 0.5) * kPi;
        Vec3 n{std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)};
        return PN{n * r, n};
    });
    dropSlivers(m, r, first);
}

// A cylinder with hemispherical ends, `height` from tip to tip along y (at
// least the diameter). Rows: `rings`/2 over each half-sphere, one band between.
void capsule(Mesh& m, double r, double height, int seg, int rings) {
    std::size_t first = m.indices.size();
    const int half = std::max(rings / 2, 1), rows = 2 * half + 1;
    const double c = std::max(height / 2 - r, 0.0);
    grid(m, std::max(seg, 3), rows, [&](double u, double v) {
        int row = static_cast<int>(std::lround(v * rows));
        bool top = row > half;
        double b = (top ? static_cast<double>(row - half - 1) / half : static_cast<double>(row) / half - 1) * kPi / 2;
        double a = u * 2 * kPi;
        Vec3 n{std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)};
        return PN{n * r + Vec3{0, top ? c : -c, 0}, n};
    });
    dropSlivers(m, r, first);
}

// A ring of radius `radius` round y, its tube `tube` thick (a tyre, turned on
// its side by the part's rotation).
void torus(Mesh& m, double radius, double tube, int seg, int rings) {
    grid(m, std::max(seg, 3), std::max(rings, 3), [&](double u, double v) {
        double a = u * 2 * kPi, b = v * 2 * kPi;
        Vec3 n{std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)};
        Vec3 centre{std::sin(a) * radius, 0, std::cos(a) * radius};
        return PN{centre + n * tube, n};
    });
}

void roundedBox(Mesh& m, const Vec3& s, double radius, int seg) {
    Vec3 h = s * 0.5;
    // A radius above half the shortest side would make the inner box negative, so it is cut to
    // that.
    double r = std::clamp(radius, 0.0, std::min({h.x, h.y, h.z}));
    // At radius 0 a point and its nearest inner point would be the same, leaving no direction for
    // the normal.
    if (r < 1e-6) {
        box(m, s);
        return;
    }
    seg = std::max(seg, 1);
    Vec3 inner = h - Vec3{r, r, r};
    // Face coordinates: fine steps over the rounded rim, one step over the flat middle.
    auto coord = [&](double half, double t) {
        // With half = 1, r = 0.2 and seg = 4 there are 9 steps: k = 0 gives -1, k = 4 gives -0.8,
        // k = 5 jumps to 0.8 and k = 9 gives 1.
        int steps = 2 * seg + 1;
        double k = t * steps;
        if (k <= seg) return -half + r * (k / seg);
        return half - r + r * ((k - seg - 1) / seg);
    };
    auto face = [&](int axis, double sign) {
        // The other two axes follow in cyclic order: for axis 1 (y), u runs along z and v along x.
        int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        grid(m, 2 * seg + 1, 2 * seg + 1, [&](double u, double v) {
            double c[3];
            double hs[3] = {h.x, h.y, h.z};
            c[axis] = sign * hs[axis];
            c[ua] = coord(hs[ua], u);
            c[va] = coord(hs[va], v);
            Vec3 p{c[0], c[1], c[2]};
            // The point starts on the sharp box; in is the nearest point of the inner box, and the
            // result lies r away from it. The flat middle stays put, while edges and corners bend
            // inwards: with half sizes 1 and r = 0.2, the corner (1, 1, 1) moves to about 0.915 on
            // each axis.
            Vec3 in{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                    std::clamp(p.z, -inner.z, inner.z)};
            Vec3 n = (p - in).normalized();
            return PN{in + n * r, n};
        });
    };
    for (int axis = 0; axis < 3; ++axis) {
        face(axis, 1);
        face(axis, -1);
    }
}

}  // namespace shapes

namespace {

// Sizes from content are checked before any arithmetic: a vertex count is a
// product of them, and a slot count is one more than the largest slot.
constexpr int kMaxSegments = 256;       // segments, rings, segmentsX, segmentsZ
// At 32 each face has 66 x 66 vertices, 26136 for the whole box.
constexpr int kMaxRoundSegments = 32;   // a rounded box's rim steps (its faces grow with the square)
constexpr int kMaxSlots = 16;           // material slots of a compound
constexpr std::size_t kMaxParts = 256;  // parts of a compound

// A single number fills all three axes, so "size": 2 means 2 x 2 x 2. A value of another type or
// length silently gives the default.
Vec3 readVec3(const nlohmann::json& d, const char* key, Vec3 def) {
    if (!d.contains(key)) return def;
    const auto& a = d[key];
    if (a.is_number()) return {a.get<double>(), a.get<double>(), a.get<double>()};
    if (a.is_array() && a.size() == 3 && a[0].is_number() && a[1].is_number() && a[2].is_number())
        return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>()};
    return def;
}

// Falls back to def for a value that is not a number, without an error; count() is the strict
// counterpart.
double num(const nlohmann::json& d, const char* key, double def) {
    return d.contains(key) && d[key].is_number() ? d[key].get<double>() : def;
}

// A whole number from lo to hi, or def when absent; false with err otherwise.
bool count(const nlohmann::json& d, const char* key, int def, int lo, int hi, int& out, std::string& err) {
    out = def;
    if (!d.contains(key)) return true;
    const auto& v = d[key];
    // A value that is not a number becomes lo - 1, which fails the range test below and so gets
    // the same message.
    const double x = v.is_number() ? v.get<double>() : lo - 1.0;
    // Written as a negated range so that NaN fails too. Testing before the cast matters, because
    // converting an out-of-range double to int is undefined.
    if (!(x >= lo && x <= hi) || std::floor(x) != x) {
        err = std::string("\"") + key + "\" is a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = static_cast<int>(x);
    return true;
}

bool addShape(Mesh& m, const nlohmann::json& d, std::string& err) {
    std::string shape = d.value("shape", std::string());
    int seg = 24, segX = 1, segZ = 1, rings = 16, rimSeg = 4;
    const bool rounded = shape == "roundedBox";
    if (!count(d, "segments", rounded ? 4 : 24, 0, rounded ? kMaxRoundSegments : kMaxSegments, rounded ? rimSeg : seg,
               err) ||
        !count(d, "segmentsX", 1, 0, kMaxSegments, segX, err) ||
        !count(d, "segmentsZ", 1, 0, kMaxSegments, segZ, err) || !count(d, "rings", 16, 0, kMaxSegments, rings, err))
        return false;
    if (shape == "box") shapes::box(m, readVec3(d, "size", {1, 1, 1}));
    else if (shape == "plane")
        shapes::plane(m, num(d, "width", 1), num(d, "depth", 1), segX, segZ, num(d, "uvRepeatX", 1),
                      num(d, "uvRepeatZ", 1));
    else if (shape == "quad") shapes::quad(m, num(d, "width", 1), num(d, "height", 1));
    else if (shape == "cylinder")
        shapes::cylinder(m, num(d, "radius", 0.5), num(d, "height", 1), seg, d.value("caps", true));
    else if (shape == "cone") shapes::cone(m, num(d, "radius", 0.5), num(d, "height", 1), seg);
    else if (shape == "sphere") shapes::sphere(m, num(d, "radius", 0.5), seg, rings);
    else if (shape == "capsule") shapes::capsule(m, num(d, "radius", 0.25), num(d, "height", 1), seg, rings);
    else if (shape == "torus") shapes::torus(m, num(d, "radius", 0.5), num(d, "tube", 0.1), seg, rings);
    else if (rounded) shapes::roundedBox(m, readVec3(d, "size", {1, 1, 1}), num(d, "radius", 0.1), rimSeg);
    else {
        err = "shape \"" + shape +
              "\" is none of box, plane, quad, cylinder, cone, sphere, capsule, torus, roundedBox, compound";
        return false;
    }
    return true;
}

// Moves a shape by the description's position, rotation and scale.
void placePart(Mesh& m, const nlohmann::json& d) {
    Vec3 pos = readVec3(d, "position", {});
    Quat rot = Quat::fromEuler(readVec3(d, "rotation", {}));
    Vec3 scl = readVec3(d, "scale", {1, 1, 1});
    for (Vertex& v : m.vertices) {
        // Scale first, then rotation, then position, so the scale acts along the shape's own axes.
        Vec3 p = rot * scale(Vec3{v.px, v.py, v.pz}, scl) + pos;
        // Normals are divided by the scale so that they stay perpendicular to a stretched surface:
        // with scale (2, 1, 1), (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
        Vec3 n = (rot * Vec3{v.nx / scl.x, v.ny / scl.y, v.nz / scl.z}).normalized();
        v.px = static_cast<float>(p.x);
        v.py = static_cast<float>(p.y);
        v.pz = static_cast<float>(p.z);
        v.nx = static_cast<float>(n.x);
        v.ny = static_cast<float>(n.y);
        v.nz = static_cast<float>(n.z);
    }
    // A mirroring scale turns every triangle inside out.
    if (scl.x * scl.y * scl.z < 0)
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
}

bool buildCompound(Mesh& m, const nlohmann::json& parts, std::string& err) {
    if (!parts.is_array() || parts.empty()) {
        err = "a compound needs a non-empty \"parts\" list";
        return false;
    }
    if (parts.size() > kMaxParts) {
        err = "a compound has at most " + std::to_string(kMaxParts) + " parts";
        return false;
    }
    std::vector<int> slotOf(parts.size());
    int slots = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].is_object()) {
            err = "part " + std::to_string(i) + ": a part is an object with a \"shape\"";
            return false;
        }
        if (!count(parts[i], "slot", 0, 0, kMaxSlots - 1, slotOf[i], err)) {
            err = "part " + std::to_string(i) + ": " + err;
            return false;
        }
        slots = std::max(slots, slotOf[i] + 1);
    }
    // Parts are grouped by material slot so each slot is one sub-mesh.
    for (int s = 0; s < slots; ++s) {
        m.beginSubMesh();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (slotOf[i] != s) continue;
            Mesh part;
            if (!addShape(part, parts[i], err)) {
                err = "part " + std::to_string(i) + ": " + err;
                return false;
            }
            placePart(part, parts[i]);
            auto base = static_cast<std::uint32_t>(m.vertices.size());
            reserveMore(m, part.vertices.size(), part.indices.size());
            m.vertices.insert(m.vertices.end(), part.vertices.begin(), part.vertices.end());
            for (std::uint32_t idx : part.indices) m.indices.push_back(base + idx);
        }
    }
    return true;
}

}  // namespace

bool isBuiltinShape(const std::string& name) {
    return name == "box" || name == "plane" || name == "quad" || name == "cylinder" || name == "cone" ||
           name == "sphere" || name == "capsule" || name == "torus" || name == "roundedBox";
}

namespace {

bool fillMesh(Mesh& m, const nlohmann::json& desc, std::string& err) {
    if (!desc.is_object()) {
        err = "a mesh description is an object with a \"shape\"";
        return false;
    }
    try {
        if (desc.value("shape", std::string()) == "compound")
            return buildCompound(m, desc.contains("parts") ? desc["parts"] : nlohmann::json(), err);
        if (!addShape(m, desc, err)) return false;
        placePart(m, desc);
        return true;
    } catch (const nlohmann::json::exception& e) {
        err = std::string("a value of the wrong type (") + e.what() + ")";
        return false;
    }
}

}  // namespace

// Built now (its bounds are needed at once); after a device's upload its data
// goes and is built again from the same description if asked for.
std::shared_ptr<Mesh> buildMesh(const std::string& name, const nlohmann::json& desc, std::string& err) {
    auto m = std::make_shared<Mesh>(name);
    if (!fillMesh(*m, desc, err)) return nullptr;
    m->changed();
    m->setRebuild([desc](Mesh& again) {
        std::string ignored;  // the description passed once
        fillMesh(again, desc, ignored);
    });
    return m;
}

}  // namespace zel
