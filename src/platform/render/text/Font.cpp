// Finding, baking and painting fonts with stb_truetype (compiled in libstb).
#include "platform/render/text/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/render/Texture.h"

namespace zel {

namespace {

// Finds TrueType faces on a search path, packs a fixed set of characters into one atlas texture
// and answers the metrics text layout needs. get() is the way in: under a lock it tries a
// process-wide cache, then load() maps the file and reads the vertical metrics, and bake(), which
// depends on them having been set up, packs the boxes and fills the glyph table. The atlas pixels
// are painted later by a closure the texture holds. Glyph figures are fractions of the font
// height, so they scale to any size, while paint() rasterises straight onto a canvas.
std::vector<std::string>& customPath() {
    static std::vector<std::string> p;
    return p;
}

// Guards both the cache and the custom path. It is not recursive, and get() calls searchPath()
// while holding it, so searchPath() must not lock it again.
std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

// The transparent comparison lets get() look up a string_view without building a string.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> c;
    return c;
}

// The face's file, mapped read-only: only the pages the metrics, kerning and
// painting read become resident, and nothing is copied.
struct FontFile {
    // Null until a mapping succeeds, and then set together with size. Copying is barred because
    // two owners would unmap the same pages twice.
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }
};

}  // namespace

// info keeps pointers into the mapped file, so file must live as long as info or any copy of it.
struct Font::Impl {
    std::shared_ptr<const FontFile> file;
    stbtt_fontinfo info{};
    float scale = 1;  // font units to size units
};

Font::~Font() = default;

// Both ends of a range belong to it.
const std::vector<std::pair<char32_t, char32_t>>& Font::bakedRanges() {
    static const std::vector<std::pair<char32_t, char32_t>> r = {
        {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022}, {0x2026, 0x2026},
        {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2605, 0x2606}, {0x25B6, 0x25B6}, {0x2715, 0x2716}, {0xD7, 0xD7}};
    return r;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    decodeUtf8(s, out);
    return out;
}

// Never fails: each malformed byte becomes U+FFFD and decoding goes on. Passing the same output
// string again reuses its storage.
void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow. 0xC3 shifted right by 5 is 6, so
        // one follows; a stray continuation byte matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // i + extra is the last byte the sequence needs, so a sequence cut off by the end of the
        // text is rejected before anything past it is read.
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // followers. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence uses up only its first byte, so the byte that broke it is decoded in
        // its own right: C3 41 gives U+FFFD and then A.
        i += ok ? extra + 1 : 1;
    }
}

std::vector<std::string> Font::searchPath() {
    // A custom path replaces the default directories instead of adding to them, and an empty one
    // brings the defaults back.
    if (!customPath().empty()) return customPath();
    std::vector<std::string> dirs;
    if (const char* d = std::getenv("ZELVORIN_FONT_DIR"); d && *d) dirs.emplace_back(d);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    dirs.emplace_back("/usr/local/share/fonts");
    return dirs;
}

void Font::setSearchPath(std::vector<std::string> dirs) {
    std::lock_guard lock(cacheMutex());
    customPath() = std::move(dirs);
    // Without this, get() would go on returning faces found on the old path. Fonts already handed
    // out live on through their shared pointers.
    cache().clear();
}

// The lock is held through loading and baking, so two threads cannot build the same face twice.
// The first directory with the file decides: if that file fails to load, later directories are not
// tried, and the failure is not cached, so the next call tries again.
std::shared_ptr<Font> Font::get(std::string_view name, std::string& err) {
    std::lock_guard lock(cacheMutex());
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    std::string looked;
    for (const std::string& dir : searchPath()) {
        std::string path = dir + "/" + std::string(name) + ".ttf";
        if (!std::ifstream(path)) {
            looked += (looked.empty() ? "" : ", ") + dir;
            continue;
        }
        std::shared_ptr<Font> f(new Font());
        f->name_ = std::string(name);
        if (!f->load(path, err) || !f->bake(err)) return nullptr;
        cache().emplace(std::string(name), f);
        return f;
    }
    err = "font " + std::string(name) + ".ttf not found (looked in " + looked +
          "); install Debian's fonts-dejavu-core or set ZELVORIN_FONT_DIR";
    return nullptr;
}

bool Font::load(const std::string& path, std::string& err) {
    impl_ = std::make_unique<Impl>();
    auto file = std::make_shared<FontFile>();
    if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            // The mapping outlives the descriptor, which can therefore be closed right after. A
            // failure at any step here leaves data null for the check below.
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                file->data = static_cast<const unsigned char*>(p);
                file->size = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    impl_->file = file;
    const unsigned char* data = file->data;
    // The order matters: stb receives a pointer but no length, so the null and size tests must
    // come before it reads anything.
    if (!data || file->size < 12 || !stbtt_InitFont(&impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        err = "font file " + path + " cannot be read as TrueType";
        return false;
    }
    // At this scale ascent minus descent is 1. A face with ascent 1900 and descent -500 gets
    // 1/2400, so about 0.79 and -0.21.
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, 1.0f);
    int a, d, g;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent_ = a * impl_->scale;
    descent_ = d * impl_->scale;
    lineGap_ = g * impl_->scale;
    return true;
}

// Packing places every glyph's box in the atlas; it needs only the boxes, so
// it runs at load. Rasterising the glyphs into the boxes (most of the cost) is
// left to the atlas' painting, which a run that draws nothing never asks for.
// The glyph figures are stb's own (stbtt_PackFontRangesRenderIntoRects with one
// sample per pixel): a glyph's quad is its bitmap box, its atlas cell the packed
// rectangle less the padding on the left and top.
bool Font::bake(std::string& err) {
    struct Packing {
        std::vector<std::vector<stbtt_packedchar>> chars;
        std::vector<stbtt_pack_range> ranges;
        std::vector<stbrp_rect> rects;
    };
    auto packing = std::make_shared<Packing>();
    for (auto [lo, hi] : bakedRanges()) {
        packing->chars.emplace_back(hi - lo + 1);
        // The range points into the storage of the inner vector just added. Growing the outer
        // vector moves the inner ones but not their storage, so the pointer stays good.
        packing->ranges.push_back({kBakeHeight, static_cast<int>(lo), nullptr, static_cast<int>(hi - lo + 1),
                                   packing->chars.back().data(), 0, 0});
    }
    std::size_t count = 0;
    for (const stbtt_pack_range& r : packing->ranges) count += static_cast<std::size_t>(r.num_chars);
    packing->rects.resize(count);
    stbtt_pack_context pc;
    // Null pixels make this context work out positions only.
    if (!stbtt_PackBegin(&pc, nullptr, kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) {
        err = "font atlas: cannot start packing";
        return false;
    }
    // The rectangles come out range by range and character by character, the order the glyph loop
    // below relies on.
    int n = stbtt_PackFontRangesGatherRects(&pc, &impl_->info, packing->ranges.data(),
                                            static_cast<int>(packing->ranges.size()), packing->rects.data());
    stbtt_PackFontRangesPackRects(&pc, packing->rects.data(), n);
    stbtt_PackEnd(&pc);
    // One character that does not fit fails the whole font, so no font is handed out with cells
    // missing.
    if (std::any_of(packing->rects.begin(), packing->rects.end(), [](const stbrp_rect& r) { return !r.was_packed; })) {
        err = "font atlas of " + name_ + " is full";
        return false;
    }
    // The atlas keeps only as many rows as the glyphs fill, rounded up to a
    // power of two (a GPU keeps every row it is given, and its mipmaps).
    int rows = 1;
    for (const stbrp_rect& r : packing->rects)
        if (r.w != 0 && r.h != 0) rows = std::max(rows, static_cast<int>(r.y + r.h));
    int atlasHeight = 1;
    while (atlasHeight < rows) atlasHeight *= 2;
    // 300 filled rows become 512. The cap keeps the height within the rows the painting has a
    // buffer for.
    atlasHeight = std::min(atlasHeight, kAtlasSize);
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, kBakeHeight);
    std::size_t k = 0;
    for (const stbtt_pack_range& range : packing->ranges)
        for (int i = 0; i < range.num_chars; ++i, ++k) {
            const stbrp_rect& r = packing->rects[k];
            auto cp = static_cast<char32_t>(range.first_unicode_codepoint_in_range + i);
            int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
            // A character the face lacks gets no entry, so glyph() answers with the fallback. k
            // advances in the loop header, so skipping here keeps it in step with the rectangles.
            if (!glyph || r.w == 0 || r.h == 0) continue;
            int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
            stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
            // With a padding of 1, a rectangle at x 10 and 21 wide holds a cell that starts at 11
            // and is 20 wide.
            int cx0 = r.x + kPadding, cy0 = r.y + kPadding, cw = r.w - kPadding, ch = r.h - kPadding;
            Glyph g;
            g.advance = scale * static_cast<float>(advance) / kBakeHeight;
            g.x0 = static_cast<float>(x0) / kBakeHeight;
            g.x1 = static_cast<float>(x0 + cw) / kBakeHeight;
            // y0 is the bottom edge and y1 the top, measured up from the baseline. A bitmap box
            // from -20 to 5 gives -5 and 20, each divided by the bake height.
            g.y0 = -static_cast<float>(y0 + ch) / kBakeHeight;  // stb's y runs down
            g.y1 = -static_cast<float>(y0) / kBakeHeight;
            g.u0 = static_cast<float>(cx0) / kAtlasSize;
            g.u1 = static_cast<float>(cx0 + cw) / kAtlasSize;
            // v runs up from the bottom row, and it divides by the trimmed height where u divides
            // by the full width. In an atlas 512 high, row 128 lies at 0.75.
            g.v0 = 1.0f - static_cast<float>(cy0 + ch) / static_cast<float>(atlasHeight);
            g.v1 = 1.0f - static_cast<float>(cy0) / static_cast<float>(atlasHeight);
            // A cell with no area keeps its entry for the advance, but there is nothing to draw
            // for it.
            g.visible = cw > 0 && ch > 0;
            // A character listed in two ranges, such as 0xD7, ends up with the cell packed last.
            glyphs_[cp] = g;
        }
    fallback_ = glyphs_.count(U'?') ? glyphs_[U'?'] : Glyph{};
    // The glyphs are rasterised into their cells when a device first uploads
    // the atlas, from the mapped file the painting keeps alive.
    auto paint = [packing, file = impl_->file, info = impl_->info, atlasHeight] {
        // Full height, as the render context below is started with the packing's dimensions; only
        // the first atlasHeight rows are copied out.
        std::vector<unsigned char> alpha(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
        Packing p = *packing;  // rendering moves the rectangles by the padding
        // The copied ranges still point at the shared character data. Pointing them at the copy
        // keeps the painting from writing to shared state, so it can run more than once.
        for (std::size_t r = 0; r < p.ranges.size(); ++r) p.ranges[r].chardata_for_range = p.chars[r].data();
        stbtt_pack_context render;
        if (stbtt_PackBegin(&render, alpha.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) {
            stbtt_PackFontRangesRenderIntoRects(&render, &info, p.ranges.data(), static_cast<int>(p.ranges.size()),
                                                p.rects.data());
            stbtt_PackEnd(&render);
        }
        // Every texel is white and coverage goes into alpha alone, so the drawing colour can tint
        // the text.
        Image img(kAtlasSize, atlasHeight, Color{1, 1, 1, 0});
        for (int y = 0; y < atlasHeight; ++y)
            for (int x = 0; x < kAtlasSize; ++x) img.at(x, y).a = alpha[static_cast<std::size_t>(y) * kAtlasSize + x];
        return img;
    };
    atlas_ = std::make_shared<Texture>(kAtlasSize, atlasHeight, std::move(paint), "font:" + name_);
    atlas_->repeat = false;
    return true;
}

const unsigned char* Font::fileData() const { return impl_->file->data; }
std::size_t Font::fileSize() const { return impl_->file->size; }

// The reference points into this font and is valid only while the font lives.
const Glyph& Font::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? fallback_ : it->second;
}

bool Font::hasGlyph(char32_t cp) const { return glyphs_.count(cp) != 0; }

// In fractions of the font height, like the advances: -100 font units at a scale of 1/2000 are
// -0.05, or -1 pixel at a height of 20.
float Font::kerning(char32_t a, char32_t b) const {
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b));
    return k * impl_->scale;
}

float Font::lineWidth(std::u32string_view line) const {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += glyph(line[i]).advance;
        // Kerning belongs to a pair, so nothing is added after the last character.
        if (i + 1 < line.size()) w += kerning(line[i], line[i + 1]);
    }
    return w;
}

void Font::paint(Canvas& canvas, std::u32string_view line, double x, double baseline, double pixelHeight,
                 const Color& color) const {
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelHeight));
    Image& img = canvas.image();
    double pen = x;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Characters without a baked glyph are drawn as a question mark, the same fallback glyph()
        // gives, so painted text matches the measured width.
        int cp = hasGlyph(line[i]) ? static_cast<int>(line[i]) : '?';
        int w = 0, h = 0, xo = 0, yo = 0;
        // The pen's fraction shifts the outline inside the bitmap and its whole part places the
        // bitmap: 10.25 draws at pixel 10, shifted by a quarter. Rounding the pen instead would
        // make the spacing uneven.
        auto sx = static_cast<float>(pen - std::floor(pen));
        unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&impl_->info, scale, scale, sx, 0, cp, &w, &h, &xo, &yo);
        int bx = static_cast<int>(std::floor(pen)) + xo;
        int by = static_cast<int>(std::lround(baseline)) + yo;
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                if (unsigned char cov = bmp[yy * w + xx]) img.blend(bx + xx, by + yy, color, cov / 255.0f);
        stbtt_FreeBitmap(bmp, nullptr);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, cp, &adv, &lsb);
        // The pen is never rounded, so no error builds up along the line.
        pen += adv * scale;
        if (i + 1 < line.size()) pen += kerning(line[i], line[i + 1]) * pixelHeight;
    }
}

}  // namespace zel
