// Text in the world (and on the UI camera's plane): a string laid out with a
// DejaVu face, drawn as glyph quads facing -z. The text's colour is its own
// (a colour tween changes this text only) and all texts of one font share one
// material, so they are drawn together in one call.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/frame/Drawable.h"
#include "platform/render/text/TextLayout.h"
#include "platform/tween/ColorTarget.h"

namespace zel {

class Font;
class Material;

class Text3D final : public Drawable, public ColorTarget {
public:
    std::string text;
    float size = 1.0f;  // ascender-to-descender height, world units
    TextAlignment alignment = TextAlignment::Left;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color color = Color::white();
    std::string font = "DejaVuSans";
    float lineSpacing = 1.0f;

    static void describe(ClassInfo<Text3D>& info);
    void onWake() override;

    Aabb drawBounds() const override { return layout_.box; }
    void submit(DrawSink& sink) override;
    void prepare(RenderDevice* device) override;

    // Colour tweens change this one's own colour.
    Color tweenColor() const override { return color; }
    void setTweenColor(const Color& c) override { color = c; }

    // The current layout (laid out again if anything changed).
    const TextLayout& layout();
    // False (after one logged error) when the font cannot be found.
    bool hasFont();
    // The geometry its layout has room for (the frame keeps as much for it).
    std::size_t vertexRoom() const { return layout_.vertices.capacity(); }
    std::size_t indexRoom() const { return layout_.indices.capacity(); }

private:
    void refresh();
    std::shared_ptr<Font> font_;
    std::shared_ptr<Material> material_;
    TextLayout layout_;
    std::string laidText_;
    std::u32string codepoints_;
    std::string laidFont_;
    TextStyle laidStyle_;
    Color laidColor_;
    bool laid_ = false;
    bool fontMissing_ = false;
};

}  // namespace zel
