// The frame-rate display: a small GUI window with the frames per second and
// the frame time, averaged over about half a second of real time.
#pragma once

#include "platform/core/Behaviour.h"

namespace zel {

class FrameRateDisplay final : public Behaviour {
public:
    bool visible = true;
    float x = 8, y = 8;  // pixels from the top-left

    static void describe(ClassInfo<FrameRateDisplay>& info);
    void onFrame() override;
    void onGui() override;

    double framesPerSecond() const { return fps; }

private:
    double fps = 0;
    double frameMs = 0;
    double windowTime_ = 0;
    int windowFrames_ = 0;
    char text_[48] = {};
};

}  // namespace zel
