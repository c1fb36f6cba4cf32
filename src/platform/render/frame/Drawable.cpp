// The drawn box as the engine's Renderer reports it (visibility reads it).
#include "platform/render/frame/Drawable.h"

namespace zel {

Bounds Drawable::localBounds() const {
    Aabb a = drawBounds();
    if (a.empty()) return {};
    return Bounds::fromMinMax(a.min, a.max);
}

}  // namespace zel
