// Text layout over a baked font.
#include "platform/render/text/TextLayout.h"

#include "platform/render/Image.h"
#include "platform/render/text/Font.h"

namespace zel {

namespace {

// Turns code points into vertices and indices for glyph quads, in two passes over the lines. The
// first measures each line, because the widest line and the line count fix the block's size, on
// which the anchor and alignment offsets depend. The second splits the text the same way, moves a
// pen along each line and calls addGlyph for the visible glyphs.
void addGlyph(TextLayout& out, const Glyph& g, float x, float baseline, float size, const Pixel& col) {
    // Taken before the pushes, so the six indices point at this glyph's four vertices however many
    // came earlier.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    float xs[2] = {x + g.x0 * size, x + g.x1 * size};
    float ys[2] = {baseline + g.y0 * size, baseline + g.y1 * size};
    float us[2] = {g.u0, g.u1};
    float vs[2] = {g.v0, g.v1};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            Vertex v;
            v.px = xs[i];
            v.py = ys[j];
            v.pz = 0;
            v.nx = 0;
            v.ny = 0;
            v.nz = -1;
            v.u = us[i];
            v.v = vs[j];
            v.r = col.r;
            v.g = col.g;
            v.b = col.b;
            v.a = col.a;
            out.vertices.push_back(v);
        }
    // (0,0) (1,0) (0,1) (1,1): wound so the face looks along -z (see Mesh.h).
    out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    ++out.glyphs;
}

}  // namespace

void layoutText(const Font& font, std::u32string_view text, const TextStyle& st, const Color& color, TextLayout& out) {
    out.vertices.clear();
    out.indices.clear();
    out.lineWidths.clear();
    out.box = {};
    out.glyphs = 0;
    out.missing = 0;
    float size = st.size;
    std::size_t start = 0;
    float widest = 0;
    // Empty text still gives one line, and a trailing '\n' adds an empty last one, so lineWidths
    // is never empty.
    while (true) {
        std::size_t end = text.find(U'\n', start);
        std::u32string_view line = text.substr(start, end == std::u32string_view::npos ? text.npos : end - start);
        float w = font.lineWidth(line) * size;
        out.lineWidths.push_back(w);
        widest = std::max(widest, w);
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    // With size 2, lineSpacing 1 and a line gap of 0, two lines advance by 2 and make a block 4
    // high; a middle anchor then puts top at 2 and the second baseline at 2 - 2 - 2 x ascent.
    float advance = size * st.lineSpacing * (1.0f + font.lineGap());
    auto lines = static_cast<float>(out.lineWidths.size());
    float height = size + (lines - 1) * advance;
    // The enum runs row by row, three to a row: MiddleRight is 5, so column 2, row 1. Reordering
    // TextAnchor would break this.
    int col = static_cast<int>(st.anchor) % 3, row = static_cast<int>(st.anchor) / 3;
    float left = col == 0 ? 0 : col == 1 ? -widest / 2 : -widest;
    float top = row == 0 ? 0 : row == 1 ? height / 2 : height;
    out.box.add(Vec3{left, top - height, 0});
    out.box.add(Vec3{left + widest, top, 0});

    Pixel px = toPixel(color);
    start = 0;
    for (std::size_t li = 0; li < out.lineWidths.size(); ++li) {
        std::size_t end = text.find(U'\n', start);
        std::u32string_view line = text.substr(start, end == std::u32string_view::npos ? text.npos : end - start);
        float slack = widest - out.lineWidths[li];
        float x = left + (st.alignment == TextAlignment::Left     ? 0
                          : st.alignment == TextAlignment::Center ? slack / 2
                                                                  : slack);
        float baseline = top - static_cast<float>(li) * advance - font.ascent() * size;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!font.hasGlyph(line[i])) ++out.missing;
            const Glyph& g = font.glyph(line[i]);
            if (g.visible) addGlyph(out, g, x, baseline, size, px);
            x += g.advance * size;
            if (i + 1 < line.size()) x += font.kerning(line[i], line[i + 1]) * size;
        }
        // After the last line end is npos and this wraps to 0, but the loop's count stops before
        // start is used again.
        start = end + 1;
    }
}

}  // namespace zel
