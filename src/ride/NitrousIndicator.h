// The nitro gauge: holds the run's nitro amount (loaded from the shop stock),
// drains it while nitro burns, sets the bike's nitro speed factor, and draws
// the amount as a cut-off material, a filled bar and a three-digit figure.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class FilledImage;
class Material;
class Text3D;
}  // namespace zel

class NitrousIndicator final : public zel::Behaviour {
public:
    static inline zel::Ref<NitrousIndicator> Static;
    static inline float NitrousCount = 0.0f;  // nominally 0..100; pickups may push it above

    bool isNitrousOn = false;
    float nitrousDecrementSpeed = 0.0f;  // amount per second, before the bike's multiplier
    std::string progress;                // a material named in content, its "_Cutoff" shows the amount
    zel::Ref<zel::FilledImage> barScaler;
    zel::Ref<zel::Text3D> countDown;

    static void describe(zel::ClassInfo<NitrousIndicator>& info);
    std::string contentFault() const override;

    void onEnable() override;
    void onFrame() override;

    void UpdateNitrousDisplay();

private:
    float nitrusReduceSpeed = 0.0f;
    std::shared_ptr<zel::Material> progressMaterial_;
};
