// The frame-rate display. The first measurement runs before any frame has
// been counted, so the first value shown is not a number (in yellow) until
// the second one; that is how it has always looked, and it stays.
#include "run_ui/HUDFPS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/ClassInfo.h"
#include "platform/core/World.h"
#include "platform/gui/Gui.h"

using namespace zel;

void HUDFPS::describe(ClassInfo<HUDFPS>& info) {
    FIELD(info, HUDFPS, startRect);
    FIELD(info, HUDFPS, updateColor);
    FIELD(info, HUDFPS, allowDrag);
    FIELD(info, HUDFPS, frequency);
    FIELD(info, HUDFPS, nbDecimal);
    STATE(info, HUDFPS, accum);
    STATE(info, HUDFPS, frames);
    STATE(info, HUDFPS, color);
    STATE(info, HUDFPS, sFPS);
    STATE(info, HUDFPS, style);
}

void HUDFPS::onFirstActive() { measure(); }

// Time scale over the scaled frame time: the real rate while running.
void HUDFPS::onFrame() {
    ++frames;
    accum += static_cast<float>(world().clock().timeScale() / world().clock().frameTime());
}

Routine HUDFPS::measure() {
    for (;;) {
        float rate = accum / static_cast<float>(frames);
        char buf[64];
        if (std::isnan(rate)) std::snprintf(buf, sizeof buf, "NaN");
        else std::snprintf(buf, sizeof buf, "%.*f", std::clamp(nbDecimal, 0, 10), static_cast<double>(rate));
        sFPS = buf;
        label = sFPS + " FPS";
        color = rate >= 30 ? Color{0, 1, 0, 1} : rate > 10 ? Color{1, 0, 0, 1} : Color{1, 0.92f, 0.016f, 1};
        accum = 0;
        frames = 0;
        co_await waitSeconds(frequency);
    }
}

// The engine's GUI window has no tint, label style or drag yet: the tint and
// the drag flag are kept (tint() for whoever draws it), the window stays put.
void HUDFPS::onGui() {
    style = true;
    Gui::beginWindow("", static_cast<float>(startRect.x), static_cast<float>(startRect.y),
                     static_cast<float>(startRect.width), static_cast<float>(startRect.height));
    Gui::label(label);
    Gui::endWindow();
}
