// The colour-safe switch on traffic and pickups.
#include "ride/ColourSafeMark.h"

#include "menus/MoreSettings.h"
#include "platform/core/GameObject.h"

namespace {
// A direct child wins over the one under Model; null means neither exists, which contentFault
// reports and onWake passes over.
zel::Transform* marks(const zel::Transform& t) {
    if (zel::Transform* m = t.find("ColourSafe")) return m;
    return t.find("Model/ColourSafe");
}
}  // namespace

std::string ColourSafeMark::contentFault() const {
    return marks(transform()) ? std::string() : "children: expected a \"ColourSafe\" or \"Model/ColourSafe\" child";
}

void ColourSafeMark::onWake() {
    // Read on waking only, not each frame.
    if (!MoreSettings::colourSafe()) return;
    if (zel::Transform* m = marks(transform())) m->gameObject().setActive(true);
}
