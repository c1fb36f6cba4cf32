// On a flat screen button: its click binding calls OnClickBtn, which hands
// the button's object name to the scene's UIController.
#pragma once

#include "platform/core/Behaviour.h"

class ButtonScript final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<ButtonScript>& info);
    void OnClickBtn(zel::Ref<zel::GameObject> button);
};
