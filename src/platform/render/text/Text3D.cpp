// 3D text: font lookup, layout when something changed, submission.
#include "platform/render/text/Text3D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/gl/RenderDevice.h"
#include "platform/render/text/Font.h"

namespace zel {

namespace {
constexpr std::size_t kRoom = 24;  // glyphs each text has room for from its first layout
}  // namespace

// Keeps a text's glyph geometry in step with its public fields and hands it to the draw sink. The
// fields are changed directly, with no notice, so onWake, prepare, layout and submit all go
// through refresh, which asks hasFont for the font and then compares the fields with the copies
// kept from the last layout. A new layout is made only when something differs, so an unchanged
// text costs comparisons alone.
void Text3D::describe(ClassInfo<Text3D>& info) {
    FIELD(info, Text3D, text);
    FIELD(info, Text3D, size);
    FIELD(info, Text3D, alignment);
    FIELD(info, Text3D, anchor);
    FIELD(info, Text3D, color);
    FIELD(info, Text3D, font);
    FIELD(info, Text3D, lineSpacing);
    FIELD(info, Text3D, sortingOrder);
}

void Text3D::onWake() { refresh(); }

void Text3D::prepare(RenderDevice* device) {
    refresh();
    if (device && font_) device->prepare(*font_->atlas());
}

bool Text3D::hasFont() {
    if (fontMissing_ && laidFont_ == font) return false;  // looked for once; the error is logged
    if (!font_ || laidFont_ != font) {
        std::string err;
        font_ = Font::get(font, err);
        laidFont_ = font;
        // Glyph metrics and atlas coordinates come from the font, so a font change drops the old
        // layout even when text and style are equal.
        laid_ = false;
        fontMissing_ = !font_;
        if (!font_) {
            Log::errorOnce("Text3D.font." + font, "Text3D on " + gameObject().name() + ": " + err);
            material_.reset();
            return false;
        }
        material_ = ArtLibrary::of(world()).fontMaterial(font_);
    }
    return font_ != nullptr;
}

void Text3D::refresh() {
    if (!hasFont()) {
        layout_ = {};
        return;
    }
    bool same = laid_ && laidText_ == text && laidStyle_.size == size && laidStyle_.alignment == alignment &&
                laidStyle_.anchor == anchor && laidStyle_.lineSpacing == lineSpacing && laidColor_ == color;
    if (same) return;
    if (codepoints_.capacity() < kRoom) {
        // Counters and names change their length as the run goes (a score
        // gaining a digit): room for a short line made at the first layout
        // (the load) spares those frames the heap.
        laidText_.reserve(kRoom);
        codepoints_.reserve(kRoom);
        layout_.vertices.reserve(4 * kRoom);
        layout_.indices.reserve(6 * kRoom);
        layout_.lineWidths.reserve(2);
    }
    if (laidText_ != text || !laid_) {
        laidText_ = text;
        decodeUtf8(text, codepoints_);
    }
    laidStyle_ = {size, alignment, anchor, lineSpacing};
    laidColor_ = color;
    layoutText(*font_, codepoints_, laidStyle_, color, layout_);
    laid_ = true;
}

const TextLayout& Text3D::layout() {
    refresh();
    return layout_;
}

void Text3D::submit(DrawSink& sink) {
    refresh();
    // Empty or all-space text has a layout but no indices, so nothing is submitted.
    if (!material_ || layout_.indices.empty()) return;
    sink.geometry(layout_.vertices, layout_.indices, *material_, sink.placement(transform()));
}

}  // namespace zel
