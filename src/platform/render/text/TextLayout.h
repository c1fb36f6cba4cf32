// Laying out 3D text: lines split at '\n', each line aligned inside the block
// (left, centre, right), the block placed so its anchor point sits at the
// origin. Units are world units; x right, y up; glyph quads face -z.
// A line's height is `size` (ascender to descender) and lines advance by
// size x lineSpacing x the font's own line gap.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderFields.h"

namespace zel {

class Font;

enum class TextAlignment { Left, Center, Right };
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<const char*, 3> names{"left", "center", "right"};
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"upperLeft",  "upperCenter",  "upperRight",
                                                      "middleLeft", "middleCenter", "middleRight",
                                                      "lowerLeft",  "lowerCenter",  "lowerRight"};
};

struct TextStyle {
    float size = 1.0f;
    TextAlignment alignment = TextAlignment::Left;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
};

struct TextLayout {
    std::vector<Vertex> vertices;  // four per visible glyph
    std::vector<std::uint32_t> indices;
    std::vector<float> lineWidths;
    Aabb box;         // the block (line boxes), not just the inked glyphs
    int glyphs = 0;   // visible glyphs laid out
    int missing = 0;  // code points the font lacks (drawn as '?')
};

// Fills `out` (reusing its storage).
void layoutText(const Font& font, std::u32string_view text, const TextStyle& style, const Color& color,
                TextLayout& out);

}  // namespace zel
