// Draws the engine's overlays (popups, dialogs, full-screen ads and services
// screens) over the frame with ImGui's foreground draw list, exactly where the
// overlay stack laid them out (screen pixels from the top-left): a dimmed
// screen behind a modal panel, the title, the text, the rows (each wrapped
// to the panel's width), an ad's countdown and the named buttons.
#pragma once

namespace zel {

class Overlays;

// Needs an ImGui frame open (the render module's); draws nothing headless.
void paintOverlays(const Overlays& overlays, int screenHeight);

}  // namespace zel
