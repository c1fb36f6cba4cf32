// How a run gets its screen, decided once at start-up by the runner:
//  - windowed (the default): an SDL window with OpenGL. When SDL finds no
//    display it silently picks its offscreen driver; that is refused with one
//    line saying how to run headless, unless SDL_VIDEODRIVER=offscreen was
//    asked for on purpose (then the "window" draws off-screen in real time).
//  - --headless --screenshot FILE: drawn through SDL's offscreen driver, in
//    fixed 1/60 s frames, so the last frame can be written as a PNG.
// A window also gets the SDL input backend, fed from its events.
//  - --headless alone: nothing is drawn (one log line says so); frames are
//    still built, so draw-call counts in --report are the same as drawn ones.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace zel {

class World;
class RenderModule;

struct DisplayRequest {
    bool headless = false;
    bool screenshot = false;  // --screenshot given
    int width = 540;
    int height = 960;
};

struct DisplaySetup {
    bool ok = false;
    std::string message;  // why not, in one line
    RenderModule* module = nullptr;
};

// Adds the render module (with its window, when there is one) to the world.
DisplaySetup setUpDisplay(World& world, const DisplayRequest& request);

// The "render" section of the run report.
void writeRenderReport(World& world, nlohmann::json& report);

// Pumps the window's events before a frame: quit, resize, focus, the
// fullscreen keys, and everything else to the input layer (SDL backend). While
// the window is minimised it sleeps a little and returns false: no frame then.
bool pumpWindow(World& world);

}  // namespace zel
