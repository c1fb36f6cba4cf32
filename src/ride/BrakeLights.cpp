// Brake lights: one material swap when the vehicle stops or moves again.
#include "ride/BrakeLights.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/art/ArtLibrary.h"
#include "ride/trafficCar.h"
#include "run_ui/UIControl.h"

// Swaps one material slot of the body when the vehicle changes between standing and driving. Each
// late frame compares the present state with the stored one and touches the renderer only on a
// change. The material found at the stop is kept, so that driving off can give it back.
void BrakeLights::describe(zel::ClassInfo<BrakeLights>& info) {
    FIELD(info, BrakeLights, body);
    FIELD(info, BrakeLights, slot);
    FIELD(info, BrakeLights, brakeMaterial);
    STATE(info, BrakeLights, braking);
}

std::string BrakeLights::contentFault() const {
    const zel::MeshRenderer* r = body.get();
    if (!r) return "body: the renderer with the tail lights";
    if (slot < 0 || static_cast<std::size_t>(slot) >= r->materials.size())
        return "slot: expected one of the body's material slots";
    if (!zel::ArtLibrary::of(world()).material(brakeMaterial)) return "brakeMaterial: expected an art material name";
    return {};
}

void BrakeLights::onLateFrame() {
    const trafficCar* car = gameObject().get<trafficCar>();
    // Without a trafficCar on the same object, only the global stop counts.
    bool stands = UIControl::stopTrafficeCars || (car && car->speed == 0.0f);
    zel::MeshRenderer* r = body.get();
    // braking stays as it was while the renderer is missing, so the swap still happens once body
    // resolves.
    if (stands == braking || !r) return;
    braking = stands;
    auto i = static_cast<std::size_t>(slot);
    if (braking) {
        driving_ = zel::ArtLibrary::of(world()).material(r->materials[i]);
        r->setSharedMaterial(i, zel::ArtLibrary::of(world()).material(brakeMaterial));
    } else if (driving_) {
        r->setSharedMaterial(i, driving_);
    }
}
