// Filled images: the filled area follows the fill amount, from the asked
// origin and in the asked direction, and draws nothing at zero.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/FilledImage.h"

using namespace zel;

namespace {

struct Fill {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    double area() const {
        double a = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const Vertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
            a += std::abs((q.px - p.px) * (r.py - p.py) - (q.py - p.py) * (r.px - p.px)) / 2;
        }
        return a;
    }
    // Covers the point (x, y)?
    bool covers(double x, double y) const {
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const Vertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
            auto side = [&](const Vertex& a, const Vertex& b) {
                return (b.px - a.px) * (y - a.py) - (b.py - a.py) * (x - a.px);
            };
            double s0 = side(p, q), s1 = side(q, r), s2 = side(r, p);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    }
};

Fill fill(FillShape s) {
    Fill f;
    buildFill(s, Color::white(), f.v, f.idx);
    return f;
}

}  // namespace

TEST(FilledImage, BarsCoverTheFillAmountFromTheirOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        double inX, inY, outX, outY;  // a point inside the fill and one outside
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, -0.9, 0, -0.4, 0},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, 0.9, 0, 0.4, 0},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, 0, -0.4, 0, 0.1},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, 0, 0.4, 0, -0.1},
        {FillMethod::Horizontal, FillOrigin::Top, 0.5f, -0.5, 0, 0.5, 0},  // a horizontal bar grows from the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + static_cast<int>(c.origin));
        Fill f = fill({2, 1, c.method, c.origin, true, c.amount});
        EXPECT_NEAR(f.area(), 2.0 * c.amount, 1e-6);
        EXPECT_TRUE(f.covers(c.inX, c.inY));
        EXPECT_FALSE(f.covers(c.outX, c.outY));
    }
}

TEST(FilledImage, RadialSweepsTheRightShareAndWay) {
    // A square sweeps equal areas per eighth of a turn.
    for (int k = 1; k <= 8; ++k) {
        Fill f = fill({2, 2, FillMethod::Radial, FillOrigin::Top, true, k / 8.0f});
        EXPECT_NEAR(f.area(), 4.0 * k / 8, 1e-5) << k;
    }
    // From the top, clockwise: a quarter is the top-right quadrant.
    Fill cw = fill({2, 2, FillMethod::Radial, FillOrigin::Top, true, 0.25f});
    EXPECT_TRUE(cw.covers(0.5, 0.5));
    EXPECT_FALSE(cw.covers(-0.5, 0.5));
    EXPECT_FALSE(cw.covers(0.5, -0.5));
    Fill ccw = fill({2, 2, FillMethod::Radial, FillOrigin::Top, false, 0.25f});
    EXPECT_TRUE(ccw.covers(-0.5, 0.5));
    EXPECT_FALSE(ccw.covers(0.5, 0.5));
    // From the bottom, a half covers the left (clockwise on screen goes bottom -> left -> top).
    Fill half = fill({2, 1, FillMethod::Radial, FillOrigin::Bottom, true, 0.5f});
    EXPECT_NEAR(half.area(), 1.0, 1e-5);
    EXPECT_TRUE(half.covers(-0.5, 0.2));
    EXPECT_FALSE(half.covers(0.5, 0.2));
    // Not a multiple of an eighth on a wide rectangle: 1/3 of a turn, by its triangles.
    Fill third = fill({4, 1, FillMethod::Radial, FillOrigin::Right, false, 1.0f / 3});
    EXPECT_GT(third.area(), 0.5);
    EXPECT_LT(third.area(), 4.0 / 3 + 0.5);
}

TEST(FilledImage, ZeroDrawsNothingAndAmountsAreClamped) {
    EXPECT_TRUE(fill({1, 1, FillMethod::Horizontal, FillOrigin::Left, true, 0}).idx.empty());
    EXPECT_TRUE(fill({1, 1, FillMethod::Radial, FillOrigin::Top, true, -0.5f}).idx.empty());
    EXPECT_NEAR(fill({1, 1, FillMethod::Radial, FillOrigin::Top, true, 3}).area(), 1.0, 1e-6);
    Fill full = fill({1, 1, FillMethod::Horizontal, FillOrigin::Left, true, 1});
    // UVs span the whole texture at full fill, and a half bar shows the texture's left half.
    float maxU = 0;
    for (const Vertex& v : full.v) maxU = std::max(maxU, v.u);
    EXPECT_FLOAT_EQ(maxU, 1.0f);
    Fill half = fill({1, 1, FillMethod::Horizontal, FillOrigin::Left, true, 0.5f});
    maxU = 0;
    for (const Vertex& v : half.v) maxU = std::max(maxU, v.u);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}
