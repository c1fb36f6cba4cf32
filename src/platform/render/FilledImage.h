// An image (a texture on a rectangle facing -z, centred on its object) shown
// only up to its fill amount: a bar that grows from one edge (horizontal or
// vertical) or a sweep around the centre (radial). Gauges and timers use it.
// Images of one texture share one transparent material and draw together.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/RenderFields.h"
#include "platform/render/frame/Drawable.h"
#include "platform/tween/ColorTarget.h"

namespace zel {

class Material;

enum class FillMethod { Horizontal, Vertical, Radial };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> names{"horizontal", "vertical", "radial"};
};
// Where a bar grows from, or where a radial sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::array<const char*, 4> names{"left", "right", "bottom", "top"};
};

struct FillShape {
    float width = 1, height = 1;
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    bool clockwise = true;  // radial, as seen from the camera
    float amount = 1;
};

// The filled part as triangles in the object's plane (uv from the full rectangle).
void buildFill(const FillShape& shape, const Color& color, std::vector<Vertex>& vertices,
               std::vector<std::uint32_t>& indices);

class FilledImage final : public Drawable, public ColorTarget {
public:
    std::string texture = "white";
    float width = 1.0f, height = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool clockwise = true;
    float fillAmount = 1.0f;  // 0..1
    Color color = Color::white();

    static void describe(ClassInfo<FilledImage>& info);
    std::string contentFault() const override;
    void onWake() override { prepare(nullptr); }

    Aabb drawBounds() const override;
    void submit(DrawSink& sink) override;
    void prepare(RenderDevice* device) override;

    // Colour tweens change this one's own colour.
    Color tweenColor() const override { return color; }
    void setTweenColor(const Color& c) override { color = c; }

private:
    std::shared_ptr<Material> material_;
    std::string resolvedTexture_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace zel
