// What a colour tween acts on. Renderers and 3D texts implement it next to
// Behaviour (class MeshRenderer final : public Behaviour, public ColorTarget);
// a colour tween finds every such behaviour on its object and the children.
#pragma once

#include "platform/core/Color.h"

namespace zel {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    // The colour as drawn now.
    virtual Color tweenColor() const = 0;
    // Sets the colour on this target's own material copy (made on first use),
    // never on a shared material, so other objects keep theirs.
    virtual void setTweenColor(const Color& c) = 0;
};

}  // namespace zel
