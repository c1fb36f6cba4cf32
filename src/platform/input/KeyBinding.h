// Scene bindings fired by keys, gamepad controls and flat screen buttons: a key's or gamepad
// button's down and up (KeyBinding), or a gamepad axis crossing a threshold to
// either side and coming back (AxisBinding, so a stick can steer like two
// buttons). They fire in their frame step, after the input edges of step 1.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace zel {

class KeyBinding final : public Behaviour {
public:
    std::string control;  // a key or gamepad button name (InputControls.h)
    Binding onDown;
    Binding onUp;

    static void describe(ClassInfo<KeyBinding>& info);
    std::string contentFault() const override;
    void onFrame() override;
};

// A key or gamepad button that shows and hides an object: each press flips the
// target's own active flag (debug displays, kept hidden until asked for).
class KeyToggle final : public Behaviour {
public:
    std::string control;  // a key or gamepad button name (InputControls.h)
    Ref<GameObject> target;

    static void describe(ClassInfo<KeyToggle>& info);
    std::string contentFault() const override;
    void onFrame() override;
};

class AxisBinding final : public Behaviour {
public:
    std::string axis;  // a gamepad axis name
    float threshold = 0.5f;
    Binding onNegativeDown, onNegativeUp, onPositiveDown, onPositiveUp;

    static void describe(ClassInfo<AxisBinding>& info);
    std::string contentFault() const override;
    void onFrame() override;
    void onDisable() override;

private:
    int side = 0;  // -1, 0 or 1: the side past the threshold now
};

// A flat screen button: a rectangle of the screen (x, y, width, height as
// fractions, from the top-left); a click is a pointer down and up inside it.
class ScreenButton final : public Behaviour {
public:
    std::vector<float> rect{0, 0, 0.1f, 0.1f};
    Binding onClick;

    static void describe(ClassInfo<ScreenButton>& info);
    std::string contentFault() const override;
    void onGuiEvent(const GuiEvent& e) override;

private:
    bool inside(double guiX, double guiY) const;
    bool pressed = false;
};

void registerInputBehaviours();

}  // namespace zel
