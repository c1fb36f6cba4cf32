// The first scene's splash: the logo fades in over a dark field and, two
// seconds after the splash first becomes active, the title scene loads
// whether or not the fade has finished.
#pragma once

#include "platform/core/Behaviour.h"

class SpalshScreen final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> logo;  // configured: drawn with alpha 0, faded to 1

    static void describe(zel::ClassInfo<SpalshScreen>& info);
    std::string contentFault() const override;
    void onFirstActive() override;

    void loadMenuLevel();
};
