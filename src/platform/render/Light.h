// Lights of a scene: ambient, directional (the sun), point and spot (the
// bike's headlight). The lit shader takes the ambient sum, up to two
// directional lights and the four point or spot lights nearest the camera.
// A directional light shines along its object's +z.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/RenderFields.h"

namespace zel {

enum class LightType { Directional, Point, Spot, Ambient };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<const char*, 4> names{"directional", "point", "spot", "ambient"};
};

class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot: where the light has faded to nothing
    float spotAngle = 40.0f;  // spot: full cone angle, degrees

    static void describe(ClassInfo<Light>& info);
    Light();
    ~Light() override;

    // Every light in existence (callers filter by world and state).
    static const std::vector<Light*>& all() { return registry(); }

private:
    static std::vector<Light*>& registry();
    std::size_t slot_ = 0;
};

}  // namespace zel
