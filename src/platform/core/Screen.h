// The screen the game draws on: the window's drawable size in pixels, or a
// virtual screen when headless (portrait 540x960 by default). Cameras, picking
// and GUI layout read it; setResolution takes effect at once.
#pragma once

namespace zel {

struct Screen {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    float dpiScale = 1.0f;  // pixels per point; the drag threshold scales with it
    // The player's interface size (1 = as laid out): every ScreenAnchor that
    // follows it scales its object and its offset from the anchor point by it.
    double interfaceScale = 1.0;
    double aspect() const { return height > 0 ? static_cast<double>(width) / height : 1.0; }
};

}  // namespace zel
