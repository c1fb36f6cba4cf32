// The frame-rate display: a small draggable GUI window with the frames per
// second, measured every `frequency` seconds and tinted by the rate.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/Camera.h"
#include "platform/time/Routine.h"

class HUDFPS final : public zel::Behaviour {
public:
    zel::ViewRect startRect{10, 10, 75, 50};  // GUI pixels from the top-left
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;  // seconds between two measurements
    int nbDecimal = 1;       // used clamped to 0..10

    static void describe(zel::ClassInfo<HUDFPS>& info);
    void onFirstActive() override;
    void onFrame() override;
    void onGui() override;

    const std::string& text() const { return sFPS; }
    const zel::Color& tint() const { return color; }

private:
    zel::Routine measure();

    float accum = 0;
    int frames = 0;
    zel::Color color = zel::Color::white();
    std::string sFPS;
    std::string label;   // sFPS + " FPS", made once per measurement
    bool style = false;  // the label style is made on the first draw
};
