// Sets the screen's interface scale from the saved interface size when its
// scene wakes, before any screen anchor places its object. Sits on the UI
// camera of every scene; the settings page changes the scale itself.
#pragma once

#include "platform/core/Behaviour.h"

class InterfaceSize final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<InterfaceSize>&) {}
    void onWake() override;
};
