// SDL window, GL context and the window's own events.
#include "platform/render/gl/Window.h"

#include <SDL.h>
#include <glad/gl.h>

#include <cstdlib>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zel {

// Opens an SDL window with a GL context, passes its events to the world and the listeners, and
// changes its size and fullscreen state. Opening runs in a fixed order (video, attributes, window,
// context, GL functions) and stops at the first failure with null and a message; the half-built
// object then ends in this destructor, which releases only what exists, the context before its
// window. Sizes given to the world are drawable pixels, while SDL sizes windows in its own units,
// so the DPI scale converts between them.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL video stays up until the process ends: quitting it unloads the GL
    // driver, which a later window would load again (and LeakSanitizer could
    // no longer name the driver's own allocations at exit).
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the GL vendor libraries unload themselves at exit, before
// the leak check runs, and their leftovers then show as unnamed leaks that no
// suppression can match. Marking them never-unload keeps them nameable.
void pinGlDriver() {
    // Walks the libraries already loaded, so it has to run after the context exists, when the
    // driver is in. RTLD_NOLOAD loads nothing new and only adds the no-unload flag to a library
    // that is present.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* n = info->dlpi_name;
            if (n && (std::strstr(n, "/dri/") || std::strstr(n, "_mesa") || std::strstr(n, "gallium")))
                dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Any other value would end the walk at this library.
            return 0;
        },
        nullptr);
}
#else
void pinGlDriver() {}
#endif
}  // namespace

std::string Window::driverName() {
    // SDL gives null while video is not started, which becomes an empty name.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool Window::offscreenByDefault() {
    // Means something only once SDL video is running, since before that the driver name is empty
    // and the answer is false.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return driverName() == "offscreen" && !(asked && std::string(asked) == "offscreen");
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& err) {
    std::unique_ptr<Window> w(new Window());
    // SDL picks its driver while video starts, so the hint has to come first. If an earlier window
    // already started video, the running driver stays.
    if (o.hidden) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes are global to SDL and outlive a window, so values left by an earlier open()
    // are dropped first. They must all be set before the window is created, because its pixel
    // format is chosen then.
    SDL_GL_ResetAttributes();
    if (o.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The same depth as the device's own framebuffer, so it may draw straight into the window's.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        err = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        err =
            std::string("cannot create an OpenGL ") + (o.gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
        return nullptr;
    }
    // Loading needs a current context, and creating one has just made it current.
    int version = o.gles ? gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))
                         : gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress));
    if (!version) {
        err = "cannot load the OpenGL functions";
        return nullptr;
    }
    pinGlDriver();
    w->gles_ = o.gles;
    w->fullscreen_ = o.fullscreen;
    // Vsync paces the frames where the driver allows it (Xvfb refuses: not fatal;
    // the offscreen driver accepts it but has no display to wait for).
    bool swapOk = SDL_GL_SetSwapInterval(1) == 0;
    w->vsync_ = swapOk && driverName() != "offscreen";
    if (!swapOk)
        Log::debug(std::string("window: no vsync here (") + SDL_GetError() + "); frames are paced by the clock");
    return w;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Drawable pixels per window unit: 1080 pixels across a 540 unit window give 2. A window of zero
// width gives 1 instead of dividing by zero.
float Window::dpiScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(ww) : 1.0f;
}

void Window::syncScreen(World& world) {
    world.setResolution(drawableWidth(), drawableHeight(), fullscreen_);
    world.screen().dpiScale = dpiScale();
}

// Width and height are drawable pixels. The mode changes first, so the size test below sees the
// state the window is going to keep; in fullscreen the size is ignored, as the desktop sets it.
void Window::apply(int width, int height, bool fullscreen) {
    if (fullscreen != fullscreen_) {
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        fullscreen_ = fullscreen;
    }
    if (!fullscreen && (width != drawableWidth() || height != drawableHeight())) {
        float dpi = dpiScale();
        // At a scale of 2, a request for 1080 pixels becomes 540 window units.
        SDL_SetWindowSize(window_, static_cast<int>(width / dpi), static_cast<int>(height / dpi));
    }
}

void Window::toggleFullscreen() { apply(drawableWidth(), drawableHeight(), !fullscreen_); }

void Window::pollEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) world.quit();
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: syncScreen(world); break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Maximising a window that was not minimised also arrives here, and the flag
                    // keeps that from capping a frame.
                    if (minimised_) world.capNextFrame();
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: world.setFocus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: world.setFocus(true); break;
                default: break;
            }
        }
        // Key repeats are skipped, so holding F11 toggles once instead of flickering between
        // modes.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                toggleFullscreen();
                // fullscreen_ has already been flipped by the toggle, so the world learns the new
                // mode at once without waiting for a resize event.
                syncScreen(world);
            }
        }
        // Listeners see every event, including those handled above. One must not add another
        // listener from here, as growing the vector would invalidate this loop.
        for (auto& l : listeners_) l(e);
    }
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

bool Window::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) return false;
    // glad keeps its function pointers in globals, so another window's context may have replaced
    // them. They are loaded again for this window's own API.
    auto load = reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress);
    return (gles_ ? gladLoadGLES2(load) : gladLoadGL(load)) != 0;
}

}  // namespace zel
