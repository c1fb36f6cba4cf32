// Dear ImGui (Debian's static libimgui with its SDL2 and OpenGL 3 backends)
// over the scene: one context per window, a DejaVu face found at run time,
// no ini file. Desktop GL 3.3 core only: on a GLES context the packaged
// backend raises a GL error every frame, so there the GUI is recorded only.
#pragma once

#include <memory>

union SDL_Event;
struct SDL_Window;

namespace zel {

class Font;

class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, void* glContext, float dpiScale);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void processEvent(const SDL_Event& e);
    void newFrame();
    // Draws this frame's GUI into the bound framebuffer.
    void render();

private:
    bool frameOpen_ = false;
    std::shared_ptr<Font> font_;  // its mapped file is the atlas' font data
};

}  // namespace zel
