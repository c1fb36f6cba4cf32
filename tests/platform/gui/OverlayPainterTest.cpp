// The overlays as drawn: every glyph of a services screen inside the screen,
// a row too wide for it (the share screen's picture link) wrapped onto more
// rows, none of them cut off.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "platform/device/Overlays.h"
#include "platform/gui/OverlayPainter.h"
#include "platform/render/text/Font.h"

using namespace zel;

namespace {

// An ImGui frame on the game's own font, without a window: the draw lists only.
struct PaintFrame {
    explicit PaintFrame(int w, int h) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        for (const std::string& dir : Font::searchPath()) {
            const std::string path = dir + "/" + Font::kDefault + ".ttf";
            if (std::ifstream(path)) {
                io.Fonts->AddFontFromFileTTF(path.c_str(), 30.0f);
                found = true;
                break;
            }
        }
        unsigned char* pixels = nullptr;
        int tw = 0, th = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
        io.DisplaySize = {static_cast<float>(w), static_cast<float>(h)};
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
    }
    ~PaintFrame() {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    bool found = false;
};

TEST(OverlayPainter, ALongRowWrapsInsideTheScreen) {
    const std::string picture = "https://zelvorin.example/share/best-distance.png";
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Overlays ov{[](std::function<void()>) {}};
        ov.setScreenSize(w, h);
        ov.push({OverlayKind::Screen,
                 "Share a link",
                 "My Best Distance in Zelvorin",
                 "",
                 {"I just ride 77 meters distance", "https://zelvorin.example/store/zelvorin", picture},
                 0,
                 {{Overlays::kNo, "Cancel"}, {Overlays::kYes, "Post"}}});
        PaintFrame frame(w, h);
        ASSERT_TRUE(frame.found) << "the game's font";
        paintOverlays(ov, h);
        const ImDrawList* dl = ImGui::GetForegroundDrawList();
        ASSERT_GT(dl->VtxBuffer.Size, 0);
        // The link's last letter is its only "g" on the screen: ImGui leaves out
        // a glyph past the screen's edge, so it is drawn only if the row wraps.
        const ImFontGlyph* g = ImGui::GetFont()->FindGlyph('g');
        ASSERT_NE(g, nullptr);
        int gCorners = 0;
        float right = 0;
        for (const ImDrawVert& v : dl->VtxBuffer) {
            right = std::max(right, v.pos.x);
            EXPECT_GE(v.pos.x, 0.0f);
            if (v.uv.x == g->U0 && v.uv.y == g->V0) {
                ++gCorners;
                EXPECT_LT(v.pos.y, ov.top()->buttons[0].rect.y) << "the link's end runs under the buttons";
            }
        }
        EXPECT_EQ(gCorners, 1) << "the picture link is cut off at the screen's edge";
        EXPECT_LE(right, static_cast<float>(w)) << "a row runs past the screen's edge";
    }
}

}  // namespace
