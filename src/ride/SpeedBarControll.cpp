// The speedometer: the needle's angle is the bike's speed factor.
#include "ride/SpeedBarControll.h"

#include <string>

#include "menus/BIKESelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/FilledImage.h"
#include "platform/render/text/Text3D.h"

// Turns the needle's rotation into the bar's fill, the speed figure and breakSpeed on each physics
// step. The bike finds this object through Instance, set at first activation, and multiplies
// breakSpeed into its forward velocity. The figure also carries a per-bike offset chosen on
// enable, which does not affect the ride.
void SpeedBarControll::describe(zel::ClassInfo<SpeedBarControll>& info) {
    STATIC(info, SpeedBarControll, Instance);
    FIELD(info, SpeedBarControll, Needle);
    FIELD(info, SpeedBarControll, speedMeter);
    FIELD(info, SpeedBarControll, speedText);
    STATE(info, SpeedBarControll, breakSpeed);
    STATE(info, SpeedBarControll, bikeSpeedValue);
}

std::string SpeedBarControll::contentFault() const {
    if (!Needle) return "Needle: the speedometer needle";
    if (!speedMeter) return "speedMeter: the speed bar (a filled image)";
    if (!speedText) return "speedText: the speed figure (a 3D text)";
    return {};
}

void SpeedBarControll::onFirstActive() { Instance = this; }

void SpeedBarControll::onEnable() {
    static constexpr int kOffsets[] = {0, 15, 30, 50, 70};
    int bike = BIKESelection::BIKEIndex;
    // An index outside 1 to 4 leaves bikeSpeedValue as it was, initially 0.
    if (bike >= 1 && bike <= 4) bikeSpeedValue = kOffsets[bike];
}

void SpeedBarControll::onPhysicsStep() {
    zel::GameObject* needle = Needle.get();
    if (!needle) {
        zel::Log::errorOnce("SpeedBarControll.Needle", "SpeedBarControll: no needle");
        return;
    }
    // For a needle turned by theta about the view axis this is sin(theta / 2).
    float q = static_cast<float>(needle->transform().rotation().z);
    if (zel::FilledImage* bar = speedMeter.get()) bar->fillAmount = q;
    if (zel::Text3D* text = speedText.get())
        text->text = std::to_string(bikeSpeedValue + static_cast<int>(q * 100.0f) + 30);
    // The same q plus 0.3: a needle at 90 degrees gives q = 0.707, so breakSpeed is about 1.007
    // and bike 2 shows 30 + 70 + 30 = 130.
    breakSpeed = (q * 100.0f + 30.0f) * 0.01f;
}
