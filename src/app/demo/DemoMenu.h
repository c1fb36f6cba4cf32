// Demo menu: buttons pressed through their colliders, a key binding, a drag
// counter and a share button that needs the network, so scenario scripts can
// drive every kind of step against real scene objects.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class DemoMenu final : public zel::Behaviour {
public:
    std::string text = "Plays: 0";  // what the menu's label shows

    static void describe(zel::ClassInfo<DemoMenu>& info);
    void onGuiEvent(const zel::GuiEvent& e) override;
    void onPlay();
    void onShare();

private:
    int plays = 0;
    int drags = 0;
    int shares = 0;
};
