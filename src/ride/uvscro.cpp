// Two texture offsets scrolled on one of the renderer's materials.
#include "ride/uvscro.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

// Advances two texture offsets by rate times frame time, then writes both to one material of the
// renderer on the same object. The rates, texture names and material index are fields, while the
// running offsets are state. contentFault tests the index against the material list, and
// onLateFrame then uses it without a range check of its own.
void uvscro::describe(zel::ClassInfo<uvscro>& info) {
    FIELD(info, uvscro, materialIndex);
    FIELD(info, uvscro, uvAnimationRate);
    FIELD(info, uvscro, uvAnimationRate2);
    FIELD(info, uvscro, textureName);
    FIELD(info, uvscro, textureName2);
    STATE(info, uvscro, uvOffset);
    STATE(info, uvscro, uvOffset2);
}

std::string uvscro::contentFault() const {
    auto* r = get<zel::MeshRenderer>();
    if (!r) return "a MeshRenderer on the object";
    // With two materials, 0 and 1 pass, while -1 and 2 are reported.
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= r->materials.size())
        return "materialIndex: one of the renderer's materials";
    return {};
}

void uvscro::onLateFrame() {
    double dt = world().clock().frameTime();
    // Always, also while hidden: the texture jumps when the renderer comes back, as intended.
    uvOffset.x += static_cast<float>(uvAnimationRate.x * dt);
    uvOffset.y += static_cast<float>(uvAnimationRate.y * dt);
    // Rate 0.5 over a 0.02 s frame adds 0.01; the sum is not wrapped.
    uvOffset2.x += static_cast<float>(uvAnimationRate2.x * dt);
    uvOffset2.y += static_cast<float>(uvAnimationRate2.y * dt);
    auto* r = get<zel::MeshRenderer>();
    if (!r) {
        zel::Log::errorOnce("uvscro.renderer", "uvscro: no renderer");
        return;
    }
    if (!r->enabled()) return;
    zel::Material& m = r->material(static_cast<std::size_t>(materialIndex));
    m.setTextureOffset(textureName, {uvOffset.x, uvOffset.y});
    // When both names are equal, as by default, this offset is set last on that texture.
    m.setTextureOffset(textureName2, {uvOffset2.x, uvOffset2.y});
}
