// Fonts for 3D text and for labels painted into textures. The DejaVu faces of
// Debian's fonts-dejavu-core are found at run time (never bundled); a missing
// file is a clear error and the text draws nothing. Each face is packed once
// into an atlas (stb_truetype) shared by every text that uses it; the glyphs
// are rasterised into it only when a device first uploads it, so a run that
// draws nothing keeps the metrics alone.
//
// Metrics are in "size" units: 1.0 is the face's ascender-to-descender height,
// which is what a Text3D's size means in world units.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Image.h"

namespace zel {

class Canvas;
class Texture;

struct Glyph {
    float advance = 0;
    // Quad relative to the pen on the baseline, y up, in size units.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Atlas coordinates, v up (0 at the atlas' bottom row).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;  // false for spaces
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // "DejaVuSans", "DejaVuSans-Bold", ... (a file name without .ttf). Cached.
    // Null, with a line saying where it looked and what to install, if missing.
    static std::shared_ptr<Font> get(std::string_view name, std::string& err);
    static constexpr const char* kDefault = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";
    // The atlas: its width, the pixels of one size unit, the empty pixels
    // between glyphs, and the code points it holds (Latin-1 and the symbols the
    // game's texts use).
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeHeight = 64.0f;
    static constexpr int kPadding = 2;
    static const std::vector<std::pair<char32_t, char32_t>>& bakedRanges();
    // Where faces are looked for, in order; $ZELVORIN_FONT_DIR comes first.
    static std::vector<std::string> searchPath();
    // Replaces the search path (tests); empty restores the default. Clears the cache.
    static void setSearchPath(std::vector<std::string> dirs);

    const std::string& name() const { return name_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    // A glyph for every code point: unknown ones fall back to '?'.
    const Glyph& glyph(char32_t cp) const;
    bool hasGlyph(char32_t cp) const;
    float kerning(char32_t a, char32_t b) const;
    // Width of one line of text at size 1.
    float lineWidth(std::u32string_view line) const;

    // The face's TrueType file, mapped read-only while the font lives.
    const unsigned char* fileData() const;
    std::size_t fileSize() const;

    // The baked atlas (white, coverage in alpha) as a texture.
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

    // Paints a line into an image: x at the pen start, baseline in pixels (y
    // down), height in pixels as the ascender-to-descender size.
    void paint(Canvas& canvas, std::u32string_view line, double x, double baseline, double pixelHeight,
               const Color& color) const;

private:
    Font() = default;
    bool load(const std::string& path, std::string& err);
    bool bake(std::string& err);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph fallback_;
    std::shared_ptr<Texture> atlas_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
void decodeUtf8(std::string_view text, std::u32string& out);  // reuses out's storage

}  // namespace zel
