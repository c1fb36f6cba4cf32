// The renderers this module draws (mesh renderers, 3D text, filled images):
// engine Renderers that hand their geometry to a view's DrawSink and say how
// big they are in their own space, for culling and for visibility.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace zel {

class DrawSink;
class RenderDevice;

class Drawable : public Renderer {
public:
    // Transparent drawables with the same queue sort by this, then far to near.
    int sortingOrder = 0;

    // The drawn box in the object's own space (before its scale).
    virtual Aabb drawBounds() const = 0;
    Bounds localBounds() const final;
    Drawable* asDrawable() final { return this; }
    virtual void submit(DrawSink& sink) = 0;
    // Builds what it needs ahead of the first frame (art, text layout) and
    // hands its meshes and textures to the device for upload.
    virtual void prepare(RenderDevice* device) = 0;
};

}  // namespace zel
