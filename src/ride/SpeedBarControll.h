// The speedometer: every physics step it reads the needle's rotation (turned by
// the run screen) and turns it into the speed factor the bike rides with, the
// speed bar's fill and the speed figure.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class FilledImage;
class Text3D;
}  // namespace zel

class SpeedBarControll final : public zel::Behaviour {
public:
    static inline zel::Ref<SpeedBarControll> Instance;

    zel::Ref<zel::GameObject> Needle;
    zel::Ref<zel::FilledImage> speedMeter;
    zel::Ref<zel::Text3D> speedText;
    float breakSpeed = 0.0f;  // the factor the bike multiplies into its forward speed

    static void describe(zel::ClassInfo<SpeedBarControll>& info);
    std::string contentFault() const override;

    void onFirstActive() override;
    void onEnable() override;
    void onPhysicsStep() override;

private:
    int bikeSpeedValue = 0;
};
