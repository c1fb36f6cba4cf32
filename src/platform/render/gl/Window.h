// The game's window: SDL2 with an OpenGL 3.3 core context loaded through glad.
// Portrait 540x960 by default, resizable, high-DPI aware, vsync when the
// driver allows it (Xvfb does not: the runner then paces frames itself).
// F11 and Alt+Enter toggle fullscreen. Events go to the window's own handling
// (quit, resize, minimise, focus) and then to every listener (the GUI, input).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace zel {

class World;

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;  // headless rendering through the offscreen driver
    std::string title = "Zelvorin";
    // GLES 3.0 instead of desktop GL 3.3 core (to check the shaders compile there).
    bool gles = false;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null with err when SDL or the GL context cannot be set up.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& err);
    // SDL's driver when none was asked for and no display exists: offscreen.
    static bool offscreenByDefault();
    // The driver SDL is using ("x11", "wayland", "offscreen", ...).
    static std::string driverName();

    // Pumps SDL events; quit requests, resizes and focus go to the world.
    void pollEvents(World& world);
    using Listener = std::function<void(const SDL_Event&)>;
    void addListener(Listener l) { listeners_.push_back(std::move(l)); }

    void swap();
    // Makes this window's context current again (and its GL functions loaded).
    bool makeCurrent();
    // Makes the window match the world's screen (after setResolution).
    void apply(int width, int height, bool fullscreen);
    void toggleFullscreen();

    int drawableWidth() const;
    int drawableHeight() const;
    float dpiScale() const;
    bool minimised() const { return minimised_; }
    bool vsync() const { return vsync_; }
    bool gles() const { return gles_; }
    SDL_Window* sdl() const { return window_; }
    // Expires when the window closes (for callbacks that outlive it elsewhere).
    std::weak_ptr<void> lifetime() const { return alive_; }
    void* context() const { return context_; }

private:
    Window() = default;
    void syncScreen(World& world);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool minimised_ = false;
    bool vsync_ = false;
    bool gles_ = false;
    bool fullscreen_ = false;
    std::vector<Listener> listeners_;
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
};

}  // namespace zel
