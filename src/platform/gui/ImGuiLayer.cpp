// ImGui context and backends.
#include "platform/gui/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "platform/render/text/Font.h"

namespace zel {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, float dpiScale) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The face the game's texts use, read from the file it already maps (the
    // atlas neither copies nor frees it). Missing: ImGui's own font.
    std::string err;
    if ((font_ = Font::get(Font::kDefault, err))) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        // Baked large, shown at half size: overlay text scales up from it crisply.
        io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(font_->fileData()),
                                       static_cast<int>(font_->fileSize()), 30.0f * dpiScale, &config);
        io.FontGlobalScale = 0.5f;
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(dpiScale);
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
    if (frameOpen_) ImGui::EndFrame();
    // The backends go before the context, since their shutdown still uses it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::processEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::newFrame() {
    if (frameOpen_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_NewFrame();
    // The first one uploads the font texture. Its pixels go then (before the
    // frame locks the atlas); the font data stays, so a new context's upload
    // builds them again.
    if (ImFontAtlas* atlas = ImGui::GetIO().Fonts; atlas->TexPixelsRGBA32) atlas->ClearTexData();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    frameOpen_ = true;
}

void ImGuiLayer::render() {
    if (!frameOpen_) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    frameOpen_ = false;
}

}  // namespace zel
