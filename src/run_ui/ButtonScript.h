// On a flat screen button: its click binding calls OnClickBtn, which hands
// the name of the button's object (the one this behaviour sits on: a scene
// binding's constant cannot be an object) to the scene's UIController.
#pragma once

#include "platform/core/Behaviour.h"

class ButtonScript final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<ButtonScript>& info);
    void OnClickBtn();
};
