// Shows a vehicle's or pickup's colour-safe marks (its child "ColourSafe", or
// "Model/ColourSafe") when the player has switched them on. The marks sit
// inside the object's own bounds, so visibility and the run are unchanged.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class ColourSafeMark final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<ColourSafeMark>&) {}
    std::string contentFault() const override;
    void onWake() override;
};
