// The ghost toggle.
#include "menus/GhostToggle.h"

#include "menus/MenuPicker.h"
#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

// Flips the saved GhostRider key on each Toggle and redraws from the stored value, so the button's
// texture follows the key both on enable and after a press.
void GhostToggle::describe(zel::ClassInfo<GhostToggle>& info) {
    FIELD(info, GhostToggle, looks);
    METHOD(info, GhostToggle, Toggle);
}

std::string GhostToggle::contentFault() const {
    return looks.size() == 2 ? std::string() : "looks: the off and the on texture";
}

void GhostToggle::onEnable() { show(); }

void GhostToggle::Toggle() {
    // Any nonzero value counts as on and becomes 0.
    SavedKeys::GhostRider.set(SavedKeys::GhostRider.get() != 0 ? 0 : 1);
    show();
}

void GhostToggle::show() {
    bool on = SavedKeys::GhostRider.get() != 0;
    if (looks.size() == 2) MenuPicker::showTexture(world(), get<zel::MeshRenderer>(), looks[on ? 1 : 0]);
}
