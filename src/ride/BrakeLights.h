// A traffic vehicle's brake lights: its tail lights (one material slot of its
// body) show the brighter brake look while the vehicle stands, that is once
// traffic is stopped or its own speed is 0, and their own look while it drives.
// Presentation only: it reads the vehicle, never drives it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class Material;
class MeshRenderer;
}  // namespace zel

class BrakeLights final : public zel::Behaviour {
public:
    zel::Ref<zel::MeshRenderer> body;  // the renderer holding the tail lights
    int slot = 2;                      // their material slot
    std::string brakeMaterial;         // the lit look (an art material name)

    static void describe(zel::ClassInfo<BrakeLights>& info);
    std::string contentFault() const override;
    void onLateFrame() override;

private:
    bool braking = false;
    std::shared_ptr<zel::Material> driving_;  // the slot's own material, given back
};
