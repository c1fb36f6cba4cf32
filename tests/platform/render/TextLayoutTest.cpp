// 3D text layout with the DejaVu face: sizes, alignment inside the block,
// anchors, lines, kerning, missing glyphs and a missing font.
#include <gtest/gtest.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/text/Font.h"
#include "platform/render/text/Text3D.h"
#include "platform/render/text/TextLayout.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// Font::get answers a missing font with null and a text in err, which is printed here so that a
// machine without the font says what it lacks.
std::shared_ptr<Font> dejavu() {
    std::string err;
    auto f = Font::get(Font::kDefault, err);
    EXPECT_TRUE(f) << err;
    return f;
}

// The style's fields in order are size, alignment, anchor and line spacing, as the braces in the
// tests below fill them. White is only the vertex colour and has no bearing on the measurements.
TextLayout lay(std::string_view text, TextStyle st) {
    TextLayout out;
    layoutText(*dejavu(), decodeUtf8(text), st, Color::white(), out);
    return out;
}

// Left edge of the inked glyph quads on one line (by vertex y range).
float inkLeft(const TextLayout& l, float yMin, float yMax) {
    float x = 1e9f;
    for (const Vertex& v : l.vertices)
        if (v.py >= yMin && v.py <= yMax) x = std::min(x, v.px);
    return x;
}

}  // namespace

TEST(TextLayout, SizeScalesTheBlockAndEveryVisibleGlyphGetsAQuad) {
    TextLayout one = lay("250 m", {1.0f, TextAlignment::Left, TextAnchor::LowerLeft, 1.0f});
    TextLayout two = lay("250 m", {2.0f, TextAlignment::Left, TextAnchor::LowerLeft, 1.0f});
    EXPECT_EQ(one.glyphs, 4);  // the space draws nothing
    // Four vertices and six indices (two triangles) for each of the four visible glyphs. The space
    // moves the pen but adds no geometry.
    EXPECT_EQ(one.vertices.size(), 16u);
    EXPECT_EQ(one.indices.size(), 24u);
    EXPECT_NEAR(one.box.size().y, 1.0, 1e-5);  // a line is `size` tall
    EXPECT_NEAR(two.box.size().x, 2 * one.box.size().x, 1e-4);
    EXPECT_GT(one.box.size().x, 2.0);  // five characters of a proportional face
    EXPECT_LT(one.box.size().x, 3.5);
    // Glyph quads face the unrotated camera (see Mesh.h).
    for (std::size_t i = 0; i < one.indices.size(); i += 3) {
        const Vertex& a = one.vertices[one.indices[i]];
        const Vertex& b = one.vertices[one.indices[i + 1]];
        const Vertex& c = one.vertices[one.indices[i + 2]];
        // The z of the cross product of two edges: negative means the triangle runs clockwise with
        // x to the right and y up. A glyph wound the other way would face away from the camera.
        float z = (b.px - a.px) * (c.py - a.py) - (b.py - a.py) * (c.px - a.px);
        EXPECT_LT(z, 0);
    }
}

TEST(TextLayout, AnchorsPutThatPointOfTheBlockAtTheOrigin) {
    // Dividing by the block's size makes one table serve any text. For MiddleCenter the left edge
    // is at -0.5 widths and the top at +0.5 heights, so the origin is the block's centre; for
    // UpperLeft both are 0.
    struct Case {
        TextAnchor anchor;
        double x0, y1;  // the block's left and top, in units of its width and height
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, -0.5, 0},    {TextAnchor::UpperRight, -1, 0},
        {TextAnchor::MiddleLeft, 0, 0.5}, {TextAnchor::MiddleCenter, -0.5, 0.5}, {TextAnchor::MiddleRight, -1, 0.5},
        {TextAnchor::LowerLeft, 0, 1},    {TextAnchor::LowerCenter, -0.5, 1},    {TextAnchor::LowerRight, -1, 1},
    };
    for (const Case& c : cases) {
        // Two lines of different width, so that the anchor has to work on the whole block and not
        // on a single line.
        TextLayout l = lay("Coins\n007", {0.5f, TextAlignment::Left, c.anchor, 1.0f});
        Vec3 s = l.box.size();
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_NEAR(l.box.min.x, c.x0 * s.x, 1e-5);
        EXPECT_NEAR(l.box.max.y, c.y1 * s.y, 1e-5);
    }
}

TEST(TextLayout, LinesStackDownAndAlignInsideTheBlock) {
    auto font = dejavu();
    float lineAdvance = 1.0f + font->lineGap();
    // With an upper anchor the block's top is at y = 0, which makes the second line's band simply
    // run from one line advance down to one more unit below.
    TextStyle st{1.0f, TextAlignment::Left, TextAnchor::UpperLeft, 1.0f};
    TextLayout left = lay("WWWW\nii", st);
    ASSERT_EQ(left.lineWidths.size(), 2u);
    // The first line counts with its height of 1, and each further line adds one advance.
    EXPECT_NEAR(left.box.size().y, 1.0 + lineAdvance, 1e-5);
    float w0 = left.lineWidths[0], w1 = left.lineWidths[1];
    ASSERT_GT(w0, w1);
    // The second line's glyphs sit one line advance lower.
    float secondTop = -lineAdvance, secondBottom = -lineAdvance - 1.0f;
    float l = inkLeft(left, secondBottom, secondTop);
    st.alignment = TextAlignment::Right;
    float r = inkLeft(lay("WWWW\nii", st), secondBottom, secondTop);
    st.alignment = TextAlignment::Center;
    float c = inkLeft(lay("WWWW\nii", st), secondBottom, secondTop);
    // The second line has w0 - w1 of free room in the block. Right alignment moves it by all of
    // that and centring by half. Comparing the same ink in each layout cancels the glyph's own
    // left bearing.
    EXPECT_NEAR(r - l, w0 - w1, 1e-4);
    EXPECT_NEAR(c - l, (w0 - w1) / 2, 1e-4);
    st.lineSpacing = 2.0f;
    // The spacing multiplies the advance and not the height of a line, so two lines at 2.0 measure
    // 1 + 2 advances.
    EXPECT_NEAR(lay("a\nb", st).box.size().y, 1.0 + 2 * lineAdvance, 1e-5);
}

TEST(TextLayout, KerningAndMissingGlyphs) {
    auto font = dejavu();
    // DejaVu kerns "AV": the pair is narrower than its letters apart.
    EXPECT_LT(font->lineWidth(U"AV"), font->lineWidth(U"A") + font->lineWidth(U"V") - 0.01f);
    TextLayout l = lay("a\u4e2db", {});  // a CJK ideograph is not in the atlas
    EXPECT_EQ(l.missing, 1);
    EXPECT_EQ(l.glyphs, 3);                  // drawn as '?'
    EXPECT_TRUE(font->hasGlyph(U'\u20ac'));  // the euro sign is
    // The literal is split because a \x escape takes every hex digit that follows, and A is one.
    // The byte 0xff cannot occur in UTF-8; it becomes one replacement character and decoding goes
    // on with the next byte.
    EXPECT_EQ(decodeUtf8("\xff"
                         "A"),
              std::u32string(U"\ufffdA"));
    EXPECT_EQ(decodeUtf8("\xe2\x82\xac"), std::u32string(U"\u20ac"));
    EXPECT_EQ(font->atlas()->width(), 1024);
}

TEST(TextLayout, MissingFontIsOneClearErrorAndTheTextDrawsNothing) {
    std::string err;
    // The search path is shared by the whole process, so it has to be put back at the end or the
    // later tests would find no fonts.
    Font::setSearchPath({"/nonexistent/fonts"});
    EXPECT_FALSE(Font::get("DejaVuSans", err));
    EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos);
    EXPECT_NE(err.find("/nonexistent/fonts"), std::string::npos);
    {
        test::TestWorld tw;
        ASSERT_TRUE(
            tw.loadText(R"({"objects": [{"name": "Label", "behaviours": [{"class": "Text3D", "text": "hi"}]}]})"));
        Text3D* t = tw.get<Text3D>("Label");
        EXPECT_FALSE(t->hasFont());
        // Without a font the layout is still there to ask for, only empty, so callers need no
        // special case.
        EXPECT_EQ(t->layout().glyphs, 0);
        EXPECT_TRUE(tw.logged("fonts-dejavu-core"));
    }
    // An empty list brings the usual directories back, as the successful load below shows.
    Font::setSearchPath({});
    EXPECT_TRUE(Font::get("DejaVuSans", err));
}

TEST(Text3D, LaysOutAgainWhenItsTextChangesAndReadsScenes) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Label", "behaviours": [{"class": "Text3D", "text": "7",
        "size": 0.5, "alignment": "right", "anchor": "upperRight", "color": [1, 0.5, 0], "font": "DejaVuSans-Bold"}]}]})"))
        << tw.lastError();
    Text3D* t = tw.get<Text3D>("Label");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->alignment, TextAlignment::Right);
    EXPECT_EQ(t->anchor, TextAnchor::UpperRight);
    EXPECT_EQ(t->layout().glyphs, 1);
    EXPECT_EQ(t->layout().vertices[0].r, 255);
    // 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(t->layout().vertices[0].g, 128);
    // The text is a plain field with no setter, so layout() itself has to notice the change when
    // it is next asked.
    t->text = "250 m";
    EXPECT_EQ(t->layout().glyphs, 4);
    EXPECT_NEAR(t->layout().box.max.x, 0, 1e-6);  // still anchored at its right edge
    EXPECT_NEAR(t->layout().box.size().y, 0.5, 1e-6);
    // An unknown anchor name fails the load, and the error lists names that would do.
    EXPECT_FALSE(
        tw.loadText(R"({"objects": [{"name": "L", "behaviours": [{"class": "Text3D", "anchor": "middle"}]}]})"));
    EXPECT_NE(tw.lastError().find("middleCenter"), std::string::npos);
}

// The font packs its atlas at load and rasterises it only when the atlas is
// painted. Both must give exactly what stb's one-call packer gives: the same
// quad, advance and atlas cell for every glyph, and the same coverage.
TEST(Font, MetricsAtLoadAndThePaintedAtlasAreThoseOfStbsPacker) {
    for (const char* name : {Font::kDefault, Font::kBold}) {
        SCOPED_TRACE(name);
        std::string err;
        auto font = Font::get(name, err);
        ASSERT_TRUE(font) << err;
        std::string path;
        for (const std::string& dir : Font::searchPath())
            if (std::ifstream(dir + "/" + name + ".ttf")) {
                path = dir + "/" + name + ".ttf";
                break;
            }
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as the
        // declaration of a function.
        std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(file.empty());
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, file.data(), 0));

        const int size = Font::kAtlasSize;
        std::vector<unsigned char> alpha(static_cast<std::size_t>(size) * size);
        stbtt_pack_context pc;
        // A stride of 0 means rows without gaps, so a pixel is found at y * size + x further down.
        ASSERT_TRUE(stbtt_PackBegin(&pc, alpha.data(), size, size, 0, Font::kPadding, nullptr));
        std::vector<std::vector<stbtt_packedchar>> packed;
        std::vector<stbtt_pack_range> ranges;
        for (auto [lo, hi] : Font::bakedRanges()) {
            packed.emplace_back(hi - lo + 1);
            ranges.push_back({Font::kBakeHeight, static_cast<int>(lo), nullptr, static_cast<int>(hi - lo + 1),
                              packed.back().data(), 0, 0});
        }
        ASSERT_TRUE(stbtt_PackFontRanges(&pc, file.data(), 0, ranges.data(), static_cast<int>(ranges.size())));
        stbtt_PackEnd(&pc);

        // A code point in two ranges (the multiplication sign) keeps its last cell.
        std::map<char32_t, stbtt_packedchar> last;
        for (std::size_t r = 0; r < ranges.size(); ++r)
            for (int i = 0; i < ranges[r].num_chars; ++i)
                last[static_cast<char32_t>(ranges[r].first_unicode_codepoint_in_range + i)] =
                    packed[r][static_cast<std::size_t>(i)];
        const Texture& atlas = *font->atlas();
        const float h = static_cast<float>(atlas.height());
        int compared = 0;
        for (const auto& [cp, p] : last) {
            // stb gives index 0 for a code point the face lacks. Such entries still have a packed
            // cell, so they are skipped before the metrics are compared.
            ASSERT_EQ(font->hasGlyph(cp), stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0)
                << static_cast<int>(cp);
            if (!font->hasGlyph(cp)) continue;
            const Glyph& g = font->glyph(cp);
            // Dividing by the bake height turns atlas pixels into units of the text size. The
            // comparisons are exact, as both sides start from the same floats.
            EXPECT_EQ(g.advance, p.xadvance / Font::kBakeHeight) << static_cast<int>(cp);
            EXPECT_EQ(g.x0, p.xoff / Font::kBakeHeight) << static_cast<int>(cp);
            EXPECT_EQ(g.x1, p.xoff2 / Font::kBakeHeight) << static_cast<int>(cp);
            // stb measures y downwards from the baseline and the glyph upwards, so the sign
            // changes and the two ends trade places: the bottom comes from yoff2.
            EXPECT_EQ(g.y0, -p.yoff2 / Font::kBakeHeight) << static_cast<int>(cp);
            EXPECT_EQ(g.y1, -p.yoff / Font::kBakeHeight) << static_cast<int>(cp);
            EXPECT_EQ(g.u0, static_cast<float>(p.x0) / size) << static_cast<int>(cp);
            EXPECT_EQ(g.u1, static_cast<float>(p.x1) / size) << static_cast<int>(cp);
            // v runs upwards while atlas rows run downwards. With 512 rows, a cell ending at row
            // 128 has its lower edge at v = 1 - 128 / 512 = 0.75.
            EXPECT_EQ(g.v0, 1.0f - static_cast<float>(p.y1) / h) << static_cast<int>(cp);
            EXPECT_EQ(g.v1, 1.0f - static_cast<float>(p.y0) / h) << static_cast<int>(cp);
            EXPECT_EQ(g.visible, p.x1 > p.x0 && p.y1 > p.y0) << static_cast<int>(cp);
            ++compared;
        }
        // Keeps the test from passing with next to nothing compared, should the ranges or the
        // font's coverage shrink.
        EXPECT_GT(compared, 200);

        const Image& img = atlas.image();
        ASSERT_EQ(img.width(), size);
        int inked = 0, differ = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < size; ++x) {
                unsigned char a = alpha[static_cast<std::size_t>(y) * size + x];
                inked += a != 0;
                // The coverage is held in alpha over white, so the vertex colour alone tints the
                // text. A pixel counts as different if either part is off.
                differ += img.at(x, y).a != a || img.at(x, y).r != 255;
            }
        EXPECT_GT(inked, 10000);
        EXPECT_EQ(differ, 0);
    }
}
