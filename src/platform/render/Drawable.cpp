// The registry of drawables the render module walks every frame.
#include "platform/render/Drawable.h"

namespace zel {

std::vector<Drawable*>& Drawable::registry() {
    static std::vector<Drawable*> all;
    return all;
}

Drawable::Drawable() {
    slot_ = registry().size();
    registry().push_back(this);
}

Drawable::~Drawable() {
    auto& all = registry();
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
}

}  // namespace zel
