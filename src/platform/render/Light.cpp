// Light fields and the registry the frame builder reads.
#include "platform/render/Light.h"

namespace zel {

void Light::describe(ClassInfo<Light>& info) {
    FIELD(info, Light, type);
    FIELD(info, Light, color);
    FIELD(info, Light, intensity);
    FIELD(info, Light, range);
    FIELD(info, Light, spotAngle);
}

std::vector<Light*>& Light::registry() {
    // Being local to the function, the list is built on first use, so a light constructed during
    // static initialisation already finds it.
    static std::vector<Light*> all;
    return all;
}

Light::Light() {
    slot_ = registry().size();
    registry().push_back(this);
}

Light::~Light() {
    auto& all = registry();
    // The last light fills the gap: removing slot 1 of 4 moves slot 3 there, so order is not kept.
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
}

}  // namespace zel
