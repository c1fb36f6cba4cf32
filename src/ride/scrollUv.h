// Scrolls a texture offset of one material (water, clouds) after every frame.
// With no material named, the object's own renderer's copy is used.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "ride/Vector2.h"

namespace zel {
class Material;
}

class scrollUv final : public zel::Behaviour {
public:
    Vector2 uvAnimationRate{1.0f, 0.0f};  // offset per second
    std::string textureName = "_MainTex";
    std::string mat;  // a material named in content; empty: the renderer's own copy

    static void describe(zel::ClassInfo<scrollUv>& info);
    std::string contentFault() const override;

    void onFirstActive() override;
    void onLateFrame() override;

private:
    Vector2 uvOffset{};
    std::shared_ptr<zel::Material> shared_;  // a named material, kept alive while scrolled
};
