// Procedural meshes and textures, and the art library's cache: shapes are
// closed the right way out, textures put their features where the
// descriptions say, and each piece is built once per scene load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "platform/render/anim/AnimatorController.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/art/ProceduralMesh.h"
#include "platform/render/art/ProceduralTexture.h"
#include "support/TestWorld.h"

using namespace zel;
using nlohmann::json;

namespace {

// Feeds JSON descriptions to buildMesh, paintTexture and ArtLibrary, and checks the geometry,
// pixels, error texts and build counts that come back. The helpers mesh and paint record a failed
// build with its error text but still return, so a null mesh or an unpainted image can reach the
// calling test. Shape checks walk the index list three at a time and turn indices into corners
// through pos. The cache test depends on its order of calls, because its build and sweep counts
// carry on from the steps before. The last test compares Canvas pixels with a 16-sample reference
// computed in the test itself.
Vec3 pos(const Mesh& m, std::uint32_t i) { return {m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; }

// Every triangle faces away from the shape's centre, along its vertex normals,
// and the normals are unit length: what culling and lighting rely on.
void expectClosedOutward(const Mesh& m, const std::string& what) {
    SCOPED_TRACE(what);
    // With no triangles both counters below would stay at zero and the check would pass. The
    // assertion leaves this helper only; the calling test goes on.
    ASSERT_FALSE(m.indices.empty());
    // One centre serves for the whole shape because the shapes passed in are convex: it lies
    // behind every outward face.
    Vec3 centre = m.bounds().center();
    int inward = 0, againstNormal = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = pos(m, m.indices[i]), b = pos(m, m.indices[i + 1]), c = pos(m, m.indices[i + 2]);
        // The winding a, b, c decides the sign of this normal. Its length is twice the triangle's
        // area and is left as it is, since only the sign of the dot products matters.
        Vec3 n = cross(b - a, c - a);
        Vec3 mid = (a + b + c) / 3.0;
        if (dot(n, mid - centre) < 0) ++inward;
        const Vertex& v = m.vertices[m.indices[i]];
        // A triangle of zero area has a zero cross product, which passes the strict test above but
        // is counted here. The normal of the first corner stands for the triangle.
        if (dot(n, Vec3{v.nx, v.ny, v.nz}) <= 0) ++againstNormal;
    }
    // The faults are counted and compared once, so a shape turned inside out gives one failure
    // with a number and not one per triangle.
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(againstNormal, 0);
    for (const Vertex& v : m.vertices) EXPECT_NEAR(Vec3(v.nx, v.ny, v.nz).length(), 1.0, 1e-4);
}

// EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
// value. A caller that dereferences the result has to check it itself.
std::shared_ptr<Mesh> mesh(const json& d) {
    std::string err;
    auto m = buildMesh("t", d, err);
    EXPECT_TRUE(m) << err;
    return m;
}

Image paint(const json& d) {
    Image img;
    std::string err;
    EXPECT_TRUE(paintTexture(d, img, err)) << err;
    return img;
}

// The weights add up to 1, so white gives 1 and black 0. Alpha takes no part, so a clear pixel
// counts by its stored colour.
float luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

TEST(ProceduralMesh, EveryShapeIsClosedOutwardWithItsSize) {
    // The size is the full extent along each axis: a radius of 1.5 gives 3. A capsule's height
    // includes its round ends, so radius 0.3 and height 2 stay 2 tall, while height 0.4 with
    // radius 0.5 grows to the diameter, 1.
    struct Case {
        json desc;
        Vec3 size;
    } cases[] = {
        {{{"shape", "box"}, {"size", {2, 3, 4}}}, {2, 3, 4}},
        {{{"shape", "sphere"}, {"radius", 1.5}}, {3, 3, 3}},
        {{{"shape", "cylinder"}, {"radius", 0.5}, {"height", 2}}, {1, 2, 1}},
        {{{"shape", "cone"}, {"radius", 1}, {"height", 3}}, {2, 3, 2}},
        {{{"shape", "roundedBox"}, {"size", {2, 1, 1}}, {"radius", 0.2}}, {2, 1, 1}},
        {{{"shape", "capsule"}, {"radius", 0.3}, {"height", 2}, {"segments", 12}, {"rings", 8}}, {0.6, 2, 0.6}},
        // Shorter than its diameter: the two halves meet, a sphere.
        {{{"shape", "capsule"}, {"radius", 0.5}, {"height", 0.4}, {"rings", 5}}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto m = mesh(c.desc);
        // A null mesh would be dereferenced on the next line, so a failed build ends the test here
        // and the later shapes are not tried.
        ASSERT_TRUE(m);
        expectClosedOutward(*m, c.desc.dump());
        Vec3 s = m->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 1e-3) << c.desc.dump();
        EXPECT_NEAR(s.y, c.size.y, 1e-3) << c.desc.dump();
        EXPECT_NEAR(s.z, c.size.z, 1e-3) << c.desc.dump();
    }
}

// A torus's inner side faces its centre, so "outward" is away from the ring
// through its tube: every triangle faces away from the tube's middle line.
TEST(ProceduralMesh, ATorusFacesOutOfItsTube) {
    auto m = mesh({{"shape", "torus"}, {"radius", 1}, {"tube", 0.25}, {"segments", 16}, {"rings", 8}});
    ASSERT_TRUE(m);
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        Vec3 a = pos(*m, m->indices[i]), b = pos(*m, m->indices[i + 1]), c = pos(*m, m->indices[i + 2]);
        Vec3 mid = (a + b + c) / 3.0;
        // Dropping y and normalizing gives a point at distance 1 from the axis, which is on the
        // middle line only because the radius above is 1. Another radius would need this point
        // scaled by it.
        Vec3 ring = Vec3{mid.x, 0, mid.z}.normalized();  // the nearest point of the middle line
        EXPECT_GT(dot(cross(b - a, c - a), mid - ring), 0);
    }
    Vec3 s = m->bounds().size();
    // Across the ring: 2 * (1 + 0.25) = 2.5. Its height is the tube's diameter, 2 * 0.25 = 0.5.
    EXPECT_NEAR(s.x, 2.5, 1e-3);
    EXPECT_NEAR(s.y, 0.5, 1e-3);
    EXPECT_NEAR(s.z, 2.5, 1e-3);
}

TEST(ProceduralMesh, PlanesFaceUpAndQuadsFaceTheUnrotatedCamera) {
    auto plane = mesh({{"shape", "plane"}, {"width", 4}, {"depth", 6}, {"segmentsX", 2}, {"segmentsZ", 3}});
    auto quad = mesh({{"shape", "quad"}, {"width", 2}, {"height", 1}});
    // Both shapes are flat and have no inside to face away from, so each is tested against a fixed
    // direction. The strict comparison also fails a triangle of zero area.
    for (auto [m, facing] : {std::pair{plane.get(), Vec3{0, 1, 0}}, std::pair{quad.get(), Vec3{0, 0, -1}}}) {
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            Vec3 a = pos(*m, m->indices[i]), b = pos(*m, m->indices[i + 1]), c = pos(*m, m->indices[i + 2]);
            EXPECT_GT(dot(cross(b - a, c - a), facing), 0);
        }
    }
    // 2 by 3 cells, each of two triangles with three indices: 36.
    EXPECT_EQ(plane->indices.size(), 2u * 3u * 6u);
    EXPECT_NEAR(quad->bounds().size().x, 2, 1e-6);
}

TEST(ProceduralMesh, CompoundPartsGoToTheirMaterialSlots) {
    auto m = mesh(json::parse(R"({"shape": "compound", "parts": [
        {"shape": "box", "size": [2, 1, 4], "slot": 0},
        {"shape": "box", "size": [1.6, 0.6, 1.8], "position": [0, 0.8, -0.2], "slot": 1},
        {"shape": "cylinder", "radius": 0.4, "height": 0.3, "rotation": [0, 0, 90], "position": [1, -0.5, 1.2], "slot": 2},
        {"shape": "cylinder", "radius": 0.4, "height": 0.3, "rotation": [0, 0, 90], "position": [-1, -0.5, 1.2], "slot": 2}]})"));
    ASSERT_TRUE(m);
    // Four parts give three submeshes, because both cylinders ask for slot 2 and share it.
    ASSERT_EQ(m->subMeshCount(), 3u);
    // A box has 6 faces of 2 triangles, so 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(m->subMesh(0).count, 36u);
    EXPECT_EQ(m->subMesh(1).count, 36u);
    EXPECT_EQ(m->subMesh(1).first, 36u);
    // The last range ends exactly where the index list does, so no index is left outside the
    // slots.
    EXPECT_EQ(m->subMesh(2).first + m->subMesh(2).count, m->indices.size());
    // The wheels turned on their side stick out 0.15 beyond x = +-1.
    EXPECT_NEAR(m->bounds().max.x, 1.15, 1e-3);
    // The upper box is centred at y = 0.8 and is 0.6 tall: 0.8 + 0.3 = 1.1, above the lower box's
    // top at 0.5.
    EXPECT_NEAR(m->bounds().max.y, 1.1, 1e-3);
}

TEST(ProceduralMesh, BadDescriptionsSayWhatIsWrong) {
    std::string err;
    EXPECT_FALSE(buildMesh("x", json{{"shape", "pyramid"}}, err));
    EXPECT_NE(err.find("pyramid"), std::string::npos);
    EXPECT_FALSE(buildMesh("x", json{{"shape", "compound"}}, err));
    EXPECT_NE(err.find("parts"), std::string::npos);
    // A value of the wrong JSON type has to come back as a false result with a text, not as an
    // exception out of buildMesh.
    EXPECT_FALSE(buildMesh("x", json{{"shape", "cylinder"}, {"caps", "yes"}}, err));
    EXPECT_NE(err.find("wrong type"), std::string::npos);
}

// Sizes from content are checked before any arithmetic is done with them.
TEST(ProceduralMesh, SizesPastTheirRangeAreRefusedBeforeUse) {
    // Each pair is a description and a piece of the error it must give. An empty piece means that
    // the mesh must build.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shape": "compound", "parts": [{"shape": "box", "slot": 2147483647}]})", "part 0: \"slot\""},
        {R"({"shape": "compound", "parts": [{"shape": "box", "slot": -1}]})", "part 0: \"slot\""},
        {R"({"shape": "compound", "parts": [{"shape": "box", "slot": 1.5}]})", "part 0: \"slot\""},
        {R"({"shape": "compound", "parts": [7]})", "part 0: a part is an object"},
        {R"({"shape": "sphere", "segments": 1e30})", "\"segments\" is a whole number from 0 to 256"},
        {R"({"shape": "sphere", "rings": 100000})", "\"rings\""},
        {R"({"shape": "plane", "segmentsX": 65536, "segmentsZ": 65536})", "\"segmentsX\""},
        {R"({"shape": "roundedBox", "segments": 1000})", "from 0 to 32"},
        {R"({"shape": "box", "size": [1, "2", 3], "position": {"x": 1}})", ""},  // a bad vector keeps its default
    };
    for (const auto& [desc, fault] : cases) {
        SCOPED_TRACE(desc);
        std::string err;
        auto m = buildMesh("x", json::parse(desc), err);
        // Compares two truths: the mesh is null exactly when a fault is expected. For the empty
        // piece, the search below finds it in any text, so this line alone decides that case.
        EXPECT_EQ(m == nullptr, *fault != '\0') << err;
        EXPECT_NE(err.find(fault), std::string::npos) << err;
    }
    json parts = json::array();
    // 257 parts is one past the limit, and each is valid by itself, so the count alone is at
    // fault.
    for (int i = 0; i < 257; ++i) parts.push_back({{"shape", "box"}});
    std::string err;
    EXPECT_FALSE(buildMesh("x", json{{"shape", "compound"}, {"parts", parts}}, err));
    EXPECT_NE(err.find("at most 256 parts"), std::string::npos) << err;
}

TEST(ProceduralTexture, CountsPastTheImageAreClampedNotLooped) {
    // These numbers don't fit the pixel counts they are meant for: 4294967296 is 2 to the 32nd and
    // would become 0 if cut to 32 bits, and converting 1e300 to an integer type is undefined in
    // C++. They have to be limited while still floating point.
    const char* cases[] = {
        R"({"kind": "checker", "width": 8, "height": 8, "cells": [2147483647, 1e300]})",
        R"({"kind": "windows", "width": 8, "height": 8, "rows": 1e12, "columns": 1e12})",
        R"({"kind": "stripes", "width": 8, "height": 8, "count": -1e300})",
        R"({"kind": "noise", "width": 1e300, "height": -5, "seed": 1e300, "scale": 1e300})",
        R"({"kind": "road", "width": 8, "height": 8, "lanes": 4294967296})",
    };
    for (const char* desc : cases) {
        SCOPED_TRACE(desc);
        Image img;
        std::string err;
        EXPECT_TRUE(paintTexture(json::parse(desc), img, err)) << err;
        // The noise case is the one that tests these bounds, with a width of 1e300 and a height of
        // -5; the others ask for 8 by 8.
        EXPECT_LE(img.width(), 4096);
        EXPECT_GE(img.height(), 1);
    }
}

TEST(ProceduralTexture, CheckerStripesAndGradientPutTheirColoursWhereAsked) {
    // 32 pixels in 4 columns and 2 rows make cells 8 wide and 16 tall, so x = 9 is in the second
    // column and y = 17 in the second row.
    Image checker = paint(
        {{"kind", "checker"}, {"width", 32}, {"height", 32}, {"cells", {4, 2}}, {"colors", {"#ff0000", "#0000ff"}}});
    EXPECT_EQ(checker.at(1, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(checker.at(9, 1), (Pixel{0, 0, 255, 255}));   // next column
    EXPECT_EQ(checker.at(1, 17), (Pixel{0, 0, 255, 255}));  // next row (16 px tall)

    // 4 stripes over 40 rows are 10 rows each. Rows 2, 12 and 22 lie in the first three, clear of
    // the borders, and the third shows the two colours repeating.
    Image stripes =
        paint({{"kind", "stripes"}, {"width", 8}, {"height", 40}, {"count", 4}, {"colors", {"#ffffff", "#000000"}}});
    EXPECT_EQ(stripes.at(3, 2).r, 255);
    EXPECT_EQ(stripes.at(3, 12).r, 0);
    EXPECT_EQ(stripes.at(3, 22).r, 255);

    Image grad = paint({{"kind", "gradient"}, {"width", 2}, {"height", 100}, {"colors", {"#000000", "#ffffff"}}});
    EXPECT_LT(grad.at(0, 0).r, 5);  // the first colour is at the top
    EXPECT_GT(grad.at(0, 99).r, 250);
    // Halfway down is about 0.5 * 255 = 127.5; the tolerance leaves room for where in the pixel
    // the gradient is sampled.
    EXPECT_NEAR(grad.at(0, 50).r, 128, 3);
}

TEST(ProceduralTexture, RoadHasEdgeLinesAndDashedLaneMarks) {
    json d = {{"kind", "road"},    {"width", 200},      {"height", 100},    {"lanes", 4},
              {"shoulder", 0.1},   {"markWidth", 0.03}, {"dash", 0.5},      {"grain", 0},
              {"base", "#333333"}, {"mark", "#ffffff"}, {"edge", "#ffff00"}};
    Image road = paint(d);
    // Takes fractions of the tile. Both must stay below 1: a u of 1 would give column 200, one
    // past the last.
    auto at = [&](double u, double v) { return road.at(static_cast<int>(u * 200), static_cast<int>(v * 100)); };
    EXPECT_EQ(at(0.1, 0.05), (Pixel{255, 255, 0, 255}));  // edge lines run the whole length
    EXPECT_EQ(at(0.9, 0.95).b, 0);
    EXPECT_EQ(at(0.9, 0.95).r, 255);
    for (double lane : {0.3, 0.5, 0.7}) {                               // 4 lanes between 0.1 and 0.9
        EXPECT_EQ(at(lane, 0.5), (Pixel{255, 255, 255, 255})) << lane;  // a dash mid-tile
        EXPECT_EQ(at(lane, 0.05), (Pixel{51, 51, 51, 255})) << lane;    // the gap at the tile's ends
    }
    EXPECT_EQ(at(0.4, 0.5), (Pixel{51, 51, 51, 255}));  // inside a lane
}

TEST(ProceduralTexture, WindowsAreSeededAndLitInTheAskedShare) {
    // 200 by 400 pixels in 10 columns and 20 rows make cells of 20 by 20, so adding 10 to a cell's
    // corner samples the middle of its window.
    json d = {{"kind", "windows"}, {"width", 200},        {"height", 400},     {"rows", 20},        {"columns", 10},
              {"lit", 0.3},        {"window", "#ffff00"}, {"dark", "#000040"}, {"wall", "#808080"}, {"seed", 5}};
    Image a = paint(d), b = paint(d);
    int lit = 0;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 10; ++c) {
            Pixel p = a.at(c * 20 + 10, r * 20 + 10);
            // The lit colour has red 255 and the dark one 0, so red alone tells them apart.
            if (p.r > 200) ++lit;
            EXPECT_EQ(p, b.at(c * 20 + 10, r * 20 + 10));
        }
    // 200 windows at a share of 0.3 give about 60 lit. The share is a chance and not an exact
    // count, hence the room of 20 on either side.
    EXPECT_GT(lit, 40);
    EXPECT_LT(lit, 80);
    EXPECT_EQ(a.at(1, 1), (Pixel{128, 128, 128, 255}));  // the wall between windows
    // Only the seed changes, so any window that differs in the next image differs because of it.
    d["seed"] = 6;
    Image c = paint(d);
    int differ = 0;
    for (int r = 0; r < 20; ++r)
        for (int col = 0; col < 10; ++col)
            differ += a.at(col * 20 + 10, r * 20 + 10).r != c.at(col * 20 + 10, r * 20 + 10).r;
    EXPECT_GT(differ, 10);
}

TEST(ProceduralTexture, NoiseTilesAndStaysNearItsBase) {
    Image n = paint(
        {{"kind", "noise"}, {"width", 64}, {"height", 64}, {"base", "#808080"}, {"variation", 0.2}, {"scale", 4}});
    Color mean = n.average(0, 0, 64, 64);
    EXPECT_NEAR(mean.r, 0.5, 0.06);
    // Opposite edges meet: the wrap is seamless.
    double seam = 0, inner = 0;
    // Adds up the step from column 63 back to column 0 over all rows, and beside it the step
    // between two neighbouring columns in the middle as a measure of the usual change.
    for (int y = 0; y < 64; ++y) {
        seam += std::abs(n.at(63, y).r - n.at(0, y).r);
        inner += std::abs(n.at(31, y).r - n.at(32, y).r);
    }
    // The 64 allows one extra level per row, so the bound doesn't shrink to nothing where the
    // middle columns happen to be almost equal.
    EXPECT_LT(seam, inner * 3 + 64);
}

TEST(ProceduralTexture, ButtonFaceHasItsLabelAndIconAndAPressedLook) {
    json d = {{"kind", "button"}, {"width", 240},   {"height", 100},          {"face", "#2060e0"},
              {"label", "PLAY"},  {"icon", "play"}, {"labelColor", "#ffffff"}};
    Image normal = paint(d);
    // The same description is changed in place, so the two images differ in nothing but the
    // pressed look.
    d["pressed"] = true;
    Image pressed = paint(d);
    EXPECT_EQ(normal.at(0, 0).a, 0);  // rounded corners are clear
    // Label and icon leave white ink across the middle of the face.
    int whiteLeft = 0, whiteRight = 0;
    // The face colour has blue 224 and passes the blue test, but its red is 32, so asking for both
    // counts the white ink alone. Splitting at x = 110 shows that there is ink on both sides.
    for (int y = 30; y < 70; ++y)
        for (int x = 20; x < 220; ++x)
            if (normal.at(x, y).r > 200 && normal.at(x, y).b > 200) (x < 110 ? whiteLeft : whiteRight)++;
    EXPECT_GT(whiteLeft, 100);
    EXPECT_GT(whiteRight, 100);
    // Pressed: darker, and the face starts lower (its top row is still clear).
    EXPECT_LT(luminance(pressed.average(0, 40, 20, 60)), luminance(normal.average(0, 40, 20, 60)) * 0.9f);
    // Row 1 at mid-width, away from the rounded corners: already covered by the raised face, still
    // clear above the lowered one.
    EXPECT_GT(normal.at(120, 1).a, 200);
    EXPECT_EQ(pressed.at(120, 1).a, 0);
    // The raised face shows a darker lip along its bottom edge; the pressed one does not.
    EXPECT_LT(luminance(toColor(normal.at(120, 98))), luminance(toColor(normal.at(120, 90))));

    std::string err;
    Image img;
    EXPECT_FALSE(paintTexture({{"kind", "button"}, {"icon", "kettle"}}, img, err));
    EXPECT_NE(err.find("kettle"), std::string::npos);
    EXPECT_FALSE(paintTexture({{"kind", "plaid"}}, img, err));
    EXPECT_NE(err.find("plaid"), std::string::npos);
}

TEST(ArtLibrary, BuildsOncePerNameAndSweepsWhatNothingHolds) {
    ArtLibrary art;
    std::string err;
    ASSERT_TRUE(art.addDescriptions(json::parse(R"({
        "meshes": {"Crate": {"shape": "box", "size": [1, 1, 1]}},
        "textures": {"Wood": {"kind": "stripes"}, "Go": {"kind": "button", "label": "GO"}},
        "materials": {"Crate": {"shader": "lit", "texture": "Wood", "floats": {"_Glossiness": 0.2}}}})"),
                                    "a.json", err))
        << err;
    auto m1 = art.material("Crate");
    auto m2 = art.material("Crate");
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1, m2);
    // The second request for the material added nothing to the count.
    EXPECT_EQ(art.built(), 2);  // the material and its texture
    EXPECT_EQ(m1->mainTexture, art.texture("Wood"));
    EXPECT_FLOAT_EQ(m1->getFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(art.mesh("Crate"), art.mesh("Crate"));
    EXPECT_TRUE(art.mesh("sphere"));  // built-in shapes need no description
    EXPECT_TRUE(art.texture("Go:pressed"));
    // The two looks are separate pieces, both made from the one description of Go.
    EXPECT_NE(art.texture("Go:pressed"), art.texture("Go"));

    // From here on this is the one reference outside the library, so the crate mesh must outlive
    // the sweep.
    auto keep = art.mesh("Crate");
    m1.reset();
    m2.reset();
    int before = art.built();
    // Wood is held by the material alone, so it comes free only when the material goes; one call
    // has to drop both.
    EXPECT_EQ(art.sweep(), 5);  // material, both button looks, Wood, the sphere; the crate mesh is held
    EXPECT_EQ(art.mesh("Crate"), keep);
    // The count is of builds made, not of pieces held: the sweep did not lower it, and fetching
    // the kept mesh did not raise it.
    EXPECT_EQ(art.built(), before);
    art.material("Crate");
    // The material and Wood were both swept, so asking for the material builds the two again.
    EXPECT_EQ(art.built(), before + 2);

    // A button's pressed look stays while its normal look is in use (shown again at the next press), and goes with it.
    auto go = art.texture("Go");
    art.texture("Go:pressed");
    // Nothing outside holds the pressed look at this point; it stays because go holds the normal
    // one.
    art.sweep();
    before = art.built();
    art.texture("Go:pressed");
    EXPECT_EQ(art.built(), before);
    go.reset();
    art.sweep();
    before = art.built();
    art.texture("Go:pressed");
    // One build, not two: asking for the pressed look doesn't build the normal look as well.
    EXPECT_EQ(art.built(), before + 1);

    // A name already described in the same section is refused even when it comes from another
    // file, and the error gives the section, the name and the file that repeated it.
    EXPECT_FALSE(art.addDescriptions(json::parse(R"({"meshes": {"Crate": {"shape": "box"}}})"), "b.json", err));
    EXPECT_NE(err.find("meshes.Crate"), std::string::npos);
    EXPECT_NE(err.find("b.json"), std::string::npos);
}

TEST(ArtLibrary, UnknownArtIsAContentFaultOfTheRenderer) {
    test::TestWorld tw;
    EXPECT_FALSE(
        tw.loadText(R"({"objects": [{"name": "A", "behaviours": [{"class": "MeshRenderer", "mesh": "Nothing"}]}]})"));
    EXPECT_NE(tw.lastError().find("/A"), std::string::npos);
    EXPECT_NE(tw.lastError().find("Nothing"), std::string::npos);
    // The mesh is a built-in shape here, so the unknown material is the only fault. The same world
    // is used for all three loads, so a refused load must leave it able to load again.
    EXPECT_FALSE(tw.loadText(
        R"({"objects": [{"name": "B", "behaviours": [{"class": "MeshRenderer", "mesh": "box", "materials": ["Chrome"]}]}]})"));
    EXPECT_NE(tw.lastError().find("Chrome"), std::string::npos);
    EXPECT_TRUE(tw.loadText(
        R"({"objects": [{"name": "C", "behaviours": [{"class": "MeshRenderer", "mesh": "DemoTower", "materials": ["DemoTower"]}]}]})"))
        << tw.lastError();
}

TEST(ArtLibrary, TheGameContentDescriptionsAllBuild) {
    ArtLibrary art(ZEL_CONTENT_DIR);
    // Clears what earlier tests logged, so that the error count at the end belongs to this test.
    Log::clear();
    int pieces = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZEL_CONTENT_DIR) + "/art")) {
        std::ifstream in(entry.path());
        // Each entry of the directory is parsed, and a file that isn't valid JSON throws, which
        // fails the test.
        json doc = json::parse(in);
        for (const char* section : {"meshes", "textures", "materials", "animators"}) {
            // A section absent from a file becomes an empty object, so files may describe just
            // some kinds of art.
            json part = doc.value(section, json::object());
            for (auto it = part.begin(); it != part.end(); ++it, ++pieces) {
                SCOPED_TRACE(entry.path().filename().string() + ": " + section + "." + it.key());
                std::string s = section;
                if (s == "meshes") {
                    EXPECT_TRUE(art.mesh(it.key()));
                } else if (s == "textures") {
                    EXPECT_TRUE(art.texture(it.key()));
                } else if (s == "materials") {
                    EXPECT_TRUE(art.material(it.key()));
                } else {
                    // The library gives back an animator's description, so it is parsed here to
                    // find faults in it.
                    AnimatorController c;
                    std::string err;
                    EXPECT_TRUE(AnimatorController::parse(*art.animator(it.key()), c, err)) << err;
                }
            }
        }
    }
    // Without this, a directory with no descriptions in it would pass.
    EXPECT_GT(pieces, 10);
    // Catches faults that are logged while the piece itself still comes back non-null.
    EXPECT_EQ(Log::errorCount(), 0u);
}

// The interior of a box or a rounded box takes full coverage without its
// samples being tested: every pixel must come out as sampling all 16 gives.
TEST(Canvas, WholePixelsOfBoxesAndRoundedBoxesMatchTheirSampledCoverage) {
    struct Case {
        double x0, y0, x1, y1, r;
    };
    // The cases cover fractional edges, edges exactly on sample points, a box reaching past the
    // image on all sides, and radii larger than the box allows.
    const Case cases[] = {{2, 3, 60, 40, 10},         {1.3, 2.7, 58.9, 41.1, 7.25}, {0.125, 0.125, 63.875, 47.875, 0},
                          {5.5, 5.5, 25.5, 45.5, 10}, {-4, -3, 70, 52, 20},         {10.01, 9.99, 30.02, 10.5, 3},
                          {3, 3, 61, 45, 30}};
    // The colour is translucent, so painting a pixel twice or with the wrong coverage changes the
    // result.
    const Color c{0.2f, 0.6f, 0.9f, 0.8f};
    for (const Case& k : cases) {
        Image fast(64, 48, Color{0.1f, 0.1f, 0.1f, 1}), slow = fast;
        Canvas(fast).fillRoundedRect(k.x0, k.y0, k.x1, k.y1, k.r, c);
        // The radius is limited to half the shorter side: the last case asks for 30 but is 42 tall
        // and gets 21. Unlimited, the bounds given to std::clamp below would cross, which it does
        // not allow.
        double r = std::clamp(k.r, 0.0, std::min(k.x1 - k.x0, k.y1 - k.y0) / 2);
        auto inside = [&](double x, double y) {
            // Left and top edges belong to the box, right and bottom ones do not. In the third
            // case the sample at x = 0.125 is inside and the one at 63.875 is outside.
            if (x < k.x0 || x >= k.x1 || y < k.y0 || y >= k.y1) return false;
            // The nearest point of the box shrunk by r; a sample is inside when it is within r of
            // it. In the first case (3, 4) has the nearest point (12, 13), and 81 + 81 = 162 is
            // over 100, so it is outside. Away from the corners this also gives the straight
            // sides.
            double cx = std::clamp(x, k.x0 + r, k.x1 - r), cy = std::clamp(y, k.y0 + r, k.y1 - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        };
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                int hits = 0;
                // Samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel each way. In the third
                // case pixel (63, 20) loses its last column of samples and has 12 of 16, a
                // coverage of 0.75.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                // One blend with the whole coverage: blending once per sample would compound the
                // translucent colour and give another result.
                if (hits) slow.blend(x, y, c, hits / 16.0f);
            }
        // Compared without a tolerance, so the shortcut must give the same bytes. The first pixel
        // that differs ends the test.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(fast.at(x, y), slow.at(x, y))
                    << "rounded box " << k.x0 << "," << k.y0 << " r " << k.r << " at " << x << "," << y;
        if (k.r == 0) {  // a plain box paints the same as a box with no rounding
            Image box(64, 48, Color{0.1f, 0.1f, 0.1f, 1});
            Canvas(box).fillRect(k.x0, k.y0, k.x1, k.y1, c);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) ASSERT_EQ(box.at(x, y), slow.at(x, y)) << x << "," << y;
        }
    }
}
