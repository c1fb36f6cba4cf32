// The immediate-mode GUI that behaviours draw in onGui: windows at pixel
// rectangles from the top-left (y down) holding text labels. With a window
// it is drawn by Dear ImGui over the scene; headless it is only recorded, and
// tests read what the last frame drew either way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel {

class Gui {
public:
    // A window at (x, y) from the top-left; width or height 0 fits the contents.
    static void beginWindow(std::string_view title, float x, float y, float width = 0, float height = 0);
    static void label(std::string_view text);
    static void endWindow();

    struct WindowRecord {
        std::string title;
        float x = 0, y = 0;
        std::vector<std::string> labels;
        std::size_t labelCount = 0;  // labels[0..labelCount) are this frame's
    };
    // Windows drawn in the current (or, after rendering, the last) frame.
    static std::vector<const WindowRecord*> frameWindows();
    static std::vector<std::string> frameLabels();

    // Driven by the render module: start of step 7's GUI, and whether ImGui draws.
    static void beginFrame(bool imgui);
    // Closes a window left open, before ImGui renders.
    static void endFrame() { endWindow(); }

private:
    static WindowRecord* current();
};

}  // namespace zel
