// Choosing the screen of a run.
#include "platform/render/gl/Display.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/SdlDevice.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/RenderModule.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/SceneManager.h"

namespace zel {

namespace {
// Brings up what a run draws with and reports on it afterwards. Set-up goes through a fixed order:
// resolution, window, GL device, input, and last the render module, which takes ownership of
// window and device. A failure returns with ok false and a message before input is hooked up or a
// module is added. Later calls find the window through the world's render module and do without it
// when there is none.
SdlInput* sdlInput(World& world) { return dynamic_cast<SdlInput*>(&Input::of(world).backend()); }

// The SDL input backend hears every window event; it is looked up per event,
// so whatever backend the input layer holds later is respected. A window also
// opens links in the browser and rumbles the first gamepad to vibrate.
void feedInput(World& world, Window& window) {
    Input::of(world).setBackend(std::make_unique<SdlInput>());
    Window* w = &window;
    // The window keeps a listener that points back to itself, so w is valid whenever the listener
    // is called by it.
    window.addListener([&world, w](const SDL_Event& e) {
        if (SdlInput* sdl = sdlInput(world)) sdl->handle(e, world.screen().width, world.screen().height, w->dpiScale());
    });
    Device::install(std::make_unique<SdlLinkOpener>());
    // The vibrator is handed to Device and may be called after the window is gone, so the window's
    // lifetime is checked before the world is touched. An expired window or a backend other than
    // SDL gives false.
    Device::install(std::make_unique<RumbleVibrator>([&world, alive = window.lifetime()](int ms) {
        SdlInput* sdl = alive.expired() ? nullptr : sdlInput(world);
        return sdl && sdl->rumble(ms);
    }));
}
}  // namespace

DisplaySetup setUpDisplay(World& world, const DisplayRequest& req) {
    DisplaySetup out;
    world.setResolution(req.width, req.height, false);
    if (req.headless && !req.screenshot) {
        Log::debug("display: headless, nothing is drawn (--screenshot FILE draws through SDL's offscreen driver)");
        out.module = &world.addModule(std::make_unique<RenderModule>());
        out.ok = true;
        return out;
    }
#ifdef __GLIBC__
    // Drawing makes big blocks that live a short while (painted images, their
    // mipmap levels, the driver's staging copies). glibc raises its mmap
    // threshold to the size of the first such block freed and serves the
    // later ones from the heap, where their pages stay resident once freed;
    // a fixed threshold hands each back to the system (~7 MB off SeaCity's
    // peak in a window). Fixing it also fixes the trim threshold at 128 KB,
    // which would give the heap's top back and fault it in again every
    // frame: that one is raised instead.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    WindowOptions wo;
    wo.width = req.width;
    wo.height = req.height;
    wo.hidden = req.headless;
    std::string err;
    std::unique_ptr<Window> window = Window::open(wo, err);
    if (!window) {
        out.message = err;
        return out;
    }
    if (!req.headless && Window::offscreenByDefault()) {
        bool unset = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
        out.message = std::string("no display found (") + (unset ? "DISPLAY is not set" : "none could be opened") +
                      "): run with --headless, or set SDL_VIDEODRIVER=offscreen to draw off-screen on purpose";
        return out;
    }
    auto device = std::make_unique<GlDevice>(window->gles(), req.headless ? nullptr : window.get());
    if (!device->ready(&err)) {
        out.message = "the shaders do not compile here: " + err;
        return out;
    }
    Log::debug("display: " + Window::driverName() + (req.headless ? " (headless, drawn off-screen)" : ""));
    if (!req.headless) {
        world.setResolution(window->drawableWidth(), window->drawableHeight(), false);
        world.screen().dpiScale = window->dpiScale();
        feedInput(world, *window);
    }
    out.module = &world.addModule(std::make_unique<RenderModule>(std::move(device), std::move(window)));
    out.ok = true;
    return out;
}

void writeRenderReport(World& world, nlohmann::json& report) {
    RenderModule* rm = RenderModule::find(world);
    if (!rm) return;
    const RenderStats& s = rm->stats();
    report["render"] = {
        {"device", rm->device().name()},
        {"framesDrawn", s.framesDrawn},
        {"drawCalls", s.lastDrawCalls},
        {"drawCallsMax", s.maxDrawCalls},
        {"drawCallsMean",
         s.framesDrawn ? static_cast<double>(s.totalDrawCalls) / static_cast<double>(s.framesDrawn) : 0.0},
        {"views", s.lastViews}};
    if (rm->window()) report["render"]["videoDriver"] = Window::driverName();
}

bool pumpWindow(World& world) {
    RenderModule* rm = RenderModule::find(world);
    Window* w = rm ? rm->window() : nullptr;
    // Without a window there is nothing to pump and frames must go on, hence true.
    if (!w) return true;
    // Events come before the minimised test, so the event that restores the window is noticed
    // while frames are held back.
    w->pollEvents(world);
    if (!w->minimised()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return false;
}

}  // namespace zel
