// The screenshot key: G captures the screen at 640 x 1136 into the data
// folder as "ScreenShot-<width>X<height>-<number>.png" and counts "number" up.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class takeScreenShot final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<takeScreenShot>& info);
    void onFrame() override;

private:
    void capture();

    std::string resolution;
    bool pending_ = false;  // G went down last frame: capture the frame drawn since
};
