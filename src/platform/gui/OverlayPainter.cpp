// Overlay drawing: rounded panels and buttons, text at least 1/40 of the screen tall.
#include "platform/gui/OverlayPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/device/Overlays.h"

namespace zel {

namespace {

// Paints the overlay stack through ImGui's foreground draw list, bottom overlay first, so a later
// one covers those beneath it. For each overlay paintOverlays draws the panel with its texts and
// then the buttons on top. One text size, derived from the screen height, sets the paddings and
// font sizes, while the rectangles come ready from the stack. Nothing is kept between frames.
ImVec2 at(const OverlayRect& r) { return {static_cast<float>(r.x), static_cast<float>(r.y)}; }
ImVec2 end(const OverlayRect& r) { return {static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height)}; }

// Here y is the top of the text, not its middle. A 80 px text in a rectangle at x 100, 200 wide,
// starts at 160. Measuring stops at the rectangle's width, so a longer text starts near the left
// edge instead of before it.
void centred(ImDrawList* dl, float size, const OverlayRect& r, float y, ImU32 col, const std::string& text) {
    ImFont* f = ImGui::GetFont();
    ImVec2 s = f->CalcTextSizeA(size, static_cast<float>(r.width), 0.0f, text.c_str());
    dl->AddText(f, size, {r.x + (r.width - s.x) / 2, y}, col, text.c_str());
}

// The shadow starts 6% down and the face ends 4% short, so a dark strip shows below the face. The
// label is raised 2% to sit in the middle of the face: at height 100 and size 30 it spans 33 to
// 63, around the face's centre at 48.
void button(ImDrawList* dl, float size, const OverlayButton& b, bool primary) {
    ImU32 face = primary ? IM_COL32(46, 140, 230, 255) : IM_COL32(90, 96, 110, 255);
    float rounding = b.rect.height * 0.3f;
    dl->AddRectFilled({at(b.rect).x, at(b.rect).y + b.rect.height * 0.06f}, end(b.rect), IM_COL32(0, 0, 0, 110),
                      rounding);
    dl->AddRectFilled(at(b.rect), {end(b.rect).x, end(b.rect).y - b.rect.height * 0.04f}, face, rounding);
    centred(dl, size, b.rect, b.rect.y + (b.rect.height - size) / 2 - b.rect.height * 0.02f, IM_COL32_WHITE, b.label);
}

void panel(ImDrawList* dl, const Overlay& o, float text) {
    const OverlayRect& p = o.panel;
    float pad = text * 0.8f, wrap = p.width - 2 * pad;
    if (o.fullScreen) dl->AddRectFilled(at(p), end(p), IM_COL32(18, 20, 28, 250));
    else dl->AddRectFilled(at(p), end(p), IM_COL32(30, 34, 46, 240), text * 0.6f);
    // The top of the next block: each part present moves it down, and an absent one leaves no gap.
    // With text 20 the pad is 16, and a title moves it by 26 + 9.6.
    float y = p.y + pad;
    ImFont* f = ImGui::GetFont();
    if (!o.title.empty()) {
        centred(dl, text * 1.3f, p, y, IM_COL32(255, 214, 90, 255), o.title);
        y += text * 1.3f + pad * 0.6f;
    }
    if (!o.text.empty()) {
        dl->AddText(f, text, {p.x + pad, y}, IM_COL32(230, 234, 240, 255), o.text.c_str(), nullptr, wrap);
        y += f->CalcTextSizeA(text, wrap, wrap, o.text.c_str()).y + pad * 0.5f;
    }
    if (!o.link.empty()) {
        dl->AddText(f, text * 0.8f, {p.x + pad, y}, IM_COL32(120, 180, 255, 255), o.link.c_str(), nullptr, wrap);
        y += text * 0.8f + pad * 0.5f;
    }
    // A row wider than the panel (a long link) wraps, at a word's end or,
    // for one long word, anywhere: what a row says is all shown.
    for (const std::string& line : o.lines) {
        dl->AddText(f, text, {p.x + pad, y}, IM_COL32(220, 224, 232, 255), line.c_str(), nullptr, wrap);
        y += f->CalcTextSizeA(text, FLT_MAX, wrap, line.c_str()).y + text * 0.25f;
    }
    if (o.kind == OverlayKind::Ad) {
        char buf[48];
        // Rounded up, so 0.2 seconds still reads 1 and a running countdown never shows 0.
        const int left = static_cast<int>(std::ceil(o.countdown));
        if (o.rewarded) {
            if (o.countdown > 0) std::snprintf(buf, sizeof buf, "Reward in %d", left);
            else std::snprintf(buf, sizeof buf, "Reward earned");
        } else {
            if (o.countdown > 0) std::snprintf(buf, sizeof buf, "Ad ends in %d", left);
            else std::snprintf(buf, sizeof buf, "Ad over");
        }
        // Placed from the panel's middle, not from y, so the rows above do not move it.
        centred(dl, text, p, p.y + p.height * 0.5f, IM_COL32(255, 255, 255, 220), buf);
    }
}

}  // namespace

void paintOverlays(const Overlays& overlays, int screenHeight) {
    // The context is tested first because the calls below need one.
    if (!ImGui::GetCurrentContext() || !overlays.any()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // A height of 960 gives about 26.7 px; the floor of 16 takes over below 576.
    float text = std::max(16.0f, screenHeight / 36.0f);  // never under 1/40 of the screen
    for (std::size_t i = 0; i < overlays.count(); ++i) {
        const Overlay& o = overlays.at(i);
        // Each popup dims all drawn before it, lower panels included.
        if (!o.fullScreen) dl->AddRectFilled({0, 0}, ImGui::GetIO().DisplaySize, IM_COL32(0, 0, 0, 120));
        panel(dl, o, text);
        for (std::size_t b = 0; b < o.buttons.size(); ++b)
            button(dl, text, o.buttons[b], b + 1 == o.buttons.size());  // the last (OK, Yes) stands out
    }
}

}  // namespace zel
