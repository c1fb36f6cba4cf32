// Frame-rate display: averages real frame times, shows them in onGui.
#include "platform/gui/FrameRateDisplay.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/gui/Gui.h"

namespace zel {

// Gathers real frame times until at least 0.5 s has built up, then onFrame() refreshes the figures
// and text_ and starts again; onGui() redraws the same text in between.
void FrameRateDisplay::describe(ClassInfo<FrameRateDisplay>& info) {
    FIELD(info, FrameRateDisplay, visible);
    FIELD(info, FrameRateDisplay, x);
    FIELD(info, FrameRateDisplay, y);
    STATE(info, FrameRateDisplay, fps);
    STATE(info, FrameRateDisplay, frameMs);
}

void FrameRateDisplay::onFrame() {
    windowTime_ += world().clock().realFrameTime();
    ++windowFrames_;
    if (windowTime_ < 0.5) return;
    // 30 frames in 0.5 s give 60 fps and 16.7 ms.
    fps = windowFrames_ / windowTime_;
    frameMs = 1000.0 * windowTime_ / windowFrames_;
    windowTime_ = 0;
    windowFrames_ = 0;
    std::snprintf(text_, sizeof text_, "%.0f fps  %.1f ms", fps, frameMs);
}

void FrameRateDisplay::onGui() {
    if (!visible) return;
    Gui::beginWindow("Frame rate", x, y);
    // text_ starts zeroed, so the placeholder shows until the first average is ready.
    Gui::label(text_[0] ? text_ : "-- fps");
    Gui::endWindow();
}

}  // namespace zel
