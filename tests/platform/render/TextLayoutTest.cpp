// 3D text layout with the DejaVu face: sizes, alignment inside the block,
// anchors, lines, kerning, missing glyphs and a missing font.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/text/Font.h"
#include "platform/render/text/Text3D.h"
#include "platform/render/text/TextLayout.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

std::shared_ptr<Font> dejavu() {
    std::string err;
    auto f = Font::get(Font::kDefault, err);
    EXPECT_TRUE(f) << err;
    return f;
}

TextLayout lay(std::string_view text, TextStyle st) {
    TextLayout out;
    layoutText(*dejavu(), decodeUtf8(text), st, Color::white(), out);
    return out;
}

// Left edge of the inked glyph quads on one line (by vertex y range).
float inkLeft(const TextLayout& l, float yMin, float yMax) {
    // Returned as it stands when no vertex lies in the range, which is far outside any real
    // layout.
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
    // Each quad has 4 vertices shared by two triangles: 4 glyphs give 16 vertices and 4 * 6 = 24
    // indices.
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
        // Twice the triangle's signed area, from the z of its edges' cross product. Negative means
        // clockwise with y up: (0, 0), (0, 1), (1, 0) gives 0 * 0 - 1 * 1 = -1.
        float z = (b.px - a.px) * (c.py - a.py) - (b.py - a.py) * (c.px - a.px);
        EXPECT_LT(z, 0);
    }
}

TEST(TextLayout, AnchorsPutThatPointOfTheBlockAtTheOrigin) {
    struct Case {
        TextAnchor anchor;
        // LowerLeft has its top at 1, a full height above the origin, which leaves the bottom at
        // 0; MiddleCenter starts half a width left and half a height up.
        double x0, y1;  // the block's left and top, in units of its width and height
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, -0.5, 0},    {TextAnchor::UpperRight, -1, 0},
        {TextAnchor::MiddleLeft, 0, 0.5}, {TextAnchor::MiddleCenter, -0.5, 0.5}, {TextAnchor::MiddleRight, -1, 0.5},
        {TextAnchor::LowerLeft, 0, 1},    {TextAnchor::LowerCenter, -0.5, 1},    {TextAnchor::LowerRight, -1, 1},
    };
    for (const Case& c : cases) {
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
    TextStyle st{1.0f, TextAlignment::Left, TextAnchor::UpperLeft, 1.0f};
    TextLayout left = lay("WWWW\nii", st);
    ASSERT_EQ(left.lineWidths.size(), 2u);
    EXPECT_NEAR(left.box.size().y, 1.0 + lineAdvance, 1e-5);
    float w0 = left.lineWidths[0], w1 = left.lineWidths[1];
    // The widths must differ, or all three alignments would give the same left edge and the checks
    // below would prove nothing.
    ASSERT_GT(w0, w1);
    // The second line's glyphs sit one line advance lower.
    float secondTop = -lineAdvance, secondBottom = -lineAdvance - 1.0f;
    float l = inkLeft(left, secondBottom, secondTop);
    st.alignment = TextAlignment::Right;
    float r = inkLeft(lay("WWWW\nii", st), secondBottom, secondTop);
    st.alignment = TextAlignment::Center;
    float c = inkLeft(lay("WWWW\nii", st), secondBottom, secondTop);
    // The first glyph's side bearing is in both l and r, so it cancels and leaves only the shift:
    // the whole spare width for right, half of it for centre.
    EXPECT_NEAR(r - l, w0 - w1, 1e-4);
    EXPECT_NEAR(c - l, (w0 - w1) / 2, 1e-4);
    // Spacing multiplies the whole advance, gap included, but not the first line's own height, so
    // two lines measure 1 + 2 * lineAdvance.
    st.lineSpacing = 2.0f;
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
    // The literal is split because "\xffA" would be read as one longer hex escape. The byte 0xff
    // can't occur in UTF-8, so it becomes U+FFFD, and decoding goes on with the next byte.
    EXPECT_EQ(decodeUtf8("\xff"
                         "A"),
              std::u32string(U"\ufffdA"));
    EXPECT_EQ(decodeUtf8("\xe2\x82\xac"), std::u32string(U"\u20ac"));
    EXPECT_EQ(font->atlas()->width(), 1024);
}

TEST(TextLayout, MissingFontIsOneClearErrorAndTheTextDrawsNothing) {
    std::string err;
    // The search path is static and outlives this test, so it has to be reset below or later tests
    // would find no font.
    Font::setSearchPath({"/nonexistent/fonts"});
    EXPECT_FALSE(Font::get("DejaVuSans", err));
    EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos);
    EXPECT_NE(err.find("/nonexistent/fonts"), std::string::npos);
    {
        test::TestWorld tw;
        // The load succeeds even without the font; the error goes to the log and the text lays out
        // with no glyphs.
        ASSERT_TRUE(
            tw.loadText(R"({"objects": [{"name": "Label", "behaviours": [{"class": "Text3D", "text": "hi"}]}]})"));
        Text3D* t = tw.get<Text3D>("Label");
        EXPECT_FALSE(t->hasFont());
        EXPECT_EQ(t->layout().glyphs, 0);
        EXPECT_TRUE(tw.logged("fonts-dejavu-core"));
    }
    // An empty list brings back a working search, as the next check shows by finding the font
    // again.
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
    // 0.5 * 255 is 127.5, rounded up to 128.
    EXPECT_EQ(t->layout().vertices[0].g, 128);
    t->text = "250 m";
    // No frame runs in between: layout() itself picks up the new value of the plain text field.
    EXPECT_EQ(t->layout().glyphs, 4);
    EXPECT_NEAR(t->layout().box.max.x, 0, 1e-6);  // still anchored at its right edge
    EXPECT_NEAR(t->layout().box.size().y, 0.5, 1e-6);
    // An unknown anchor name fails the whole load, and the message offers valid names such as
    // middleCenter.
    EXPECT_FALSE(
        tw.loadText(R"({"objects": [{"name": "L", "behaviours": [{"class": "Text3D", "anchor": "middle"}]}]})"));
    EXPECT_NE(tw.lastError().find("middleCenter"), std::string::npos);
}
