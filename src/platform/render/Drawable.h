// The renderers this module draws (mesh renderers, 3D text, filled images):
// each hands its geometry to a view's DrawSink and says how big it is in its
// own space, for culling and for visibility.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

namespace zel {

class DrawSink;
class RenderDevice;

class Drawable : public Behaviour {
public:
    Drawable();
    ~Drawable() override;

    // Transparent drawables with the same queue and depth keep this order.
    int sortingOrder = 0;

    // The drawn box in the object's own space (before its scale).
    virtual Aabb drawBounds() const = 0;
    virtual void submit(DrawSink& sink) = 0;
    // Builds what it needs ahead of the first frame (art, text layout) and
    // hands its meshes and textures to the device for upload.
    virtual void prepare(RenderDevice* device) = 0;

    static const std::vector<Drawable*>& all() { return registry(); }

private:
    static std::vector<Drawable*>& registry();
    std::size_t slot_ = 0;
};

}  // namespace zel
