// The settings panel's fourth toggle: the ghost of the best run on or off
// (the saved key GhostRider, on when absent). Its own behaviour on the GHOST
// button, beside Settings, which keeps the three it had. Driven by the
// button's PointerBinding (Toggle) and by the engine (enable shows the state).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class GhostToggle final : public zel::Behaviour {
public:
    std::vector<std::string> looks;  // [0] off, [1] on

    static void describe(zel::ClassInfo<GhostToggle>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void Toggle();

private:
    void show();
};
