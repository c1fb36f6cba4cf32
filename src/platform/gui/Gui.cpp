// The GUI facade: records every call (reusing storage frame to frame) and
// forwards it to ImGui when a window draws it.
#include "platform/gui/Gui.h"

#include <imgui.h>

namespace zel {

namespace {
// Records windows and labels in one static State and repeats the calls to ImGui when imgui is set.
// beginFrame() rewinds used without clearing windows; beginWindow() then claims the next record,
// label() fills it and endWindow() closes it. Readers must stop at used and labelCount, since what
// lies beyond is left from earlier frames.
struct State {
    std::vector<Gui::WindowRecord> windows;  // kept across frames so strings keep their storage
    std::size_t used = 0;
    bool open = false;
    bool imgui = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Gui::beginFrame(bool imgui) {
    State& s = state();
    s.used = 0;
    s.open = false;
    // Forwarding needs a live context as well as the caller's wish, because ImGui calls without
    // one would fail.
    s.imgui = imgui && ImGui::GetCurrentContext() != nullptr;
}

Gui::WindowRecord* Gui::current() {
    State& s = state();
    return s.open && s.used > 0 ? &s.windows[s.used - 1] : nullptr;
}

void Gui::beginWindow(std::string_view title, float x, float y, float width, float height) {
    State& s = state();
    if (s.open) endWindow();
    if (s.used == s.windows.size()) s.windows.emplace_back();
    WindowRecord& w = s.windows[s.used++];
    w.title.assign(title);
    w.x = x;
    w.y = y;
    w.labelCount = 0;
    s.open = true;
    if (!s.imgui) return;
    ImGui::SetNextWindowPos(ImVec2(x, y));
    if (width > 0 && height > 0) ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::SetNextWindowBgAlpha(0.55f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_NoNav;
    if (width <= 0 || height <= 0) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    // ImGui refuses an empty name (an assertion that ends the process): an
    // untitled window is named by its place in this frame's list, "##" hiding it.
    std::string id = w.title.empty() ? "##window" + std::to_string(s.used - 1) : w.title;
    ImGui::Begin(id.c_str(), nullptr, flags);
}

void Gui::label(std::string_view text) {
    WindowRecord* w = current();
    if (!w) return;  // a label belongs to a window
    if (w->labelCount == w->labels.size()) w->labels.emplace_back();
    w->labels[w->labelCount++].assign(text);
    // The end is passed explicitly because a string_view need not be null-terminated.
    if (state().imgui) ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void Gui::endWindow() {
    State& s = state();
    if (!s.open) return;
    s.open = false;
    if (s.imgui) ImGui::End();
}

std::vector<const Gui::WindowRecord*> Gui::frameWindows() {
    std::vector<const WindowRecord*> out;
    for (std::size_t i = 0; i < state().used; ++i) out.push_back(&state().windows[i]);
    return out;
}

std::vector<std::string> Gui::frameLabels() {
    std::vector<std::string> out;
    for (const WindowRecord* w : frameWindows())
        for (std::size_t i = 0; i < w->labelCount; ++i) out.push_back(w->labels[i]);
    return out;
}

}  // namespace zel
