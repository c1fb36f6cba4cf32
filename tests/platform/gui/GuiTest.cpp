// The immediate-mode GUI headless: what behaviours draw in onGui is recorded
// frame by frame (the frame-rate display's window and label), and a label
// outside a window is dropped. Drawing through ImGui is in render/WindowTest.
#include <gtest/gtest.h>

#include "platform/gui/FrameRateDisplay.h"
#include "platform/gui/Gui.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

using namespace zel;

TEST(Gui, RecordsWindowsAndLabelsHeadless) {
    test::TestWorld tw;
    tw->addModule(std::make_unique<RenderModule>());
    ASSERT_TRUE(tw.loadText(
        R"({"objects": [{"name": "Fps", "behaviours": [{"class": "FrameRateDisplay", "x": 20, "y": 30}]}]})"));
    tw.frame();
    auto windows = Gui::frameWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->title, "Frame rate");
    EXPECT_EQ(windows[0]->x, 20);
    EXPECT_EQ(Gui::frameLabels(), std::vector<std::string>{"-- fps"});  // before the first half second
    tw.advance(0.6);
    EXPECT_EQ(Gui::frameLabels(), std::vector<std::string>{"60 fps  16.7 ms"});
    tw.get<FrameRateDisplay>("Fps")->visible = false;
    tw.frame();
    EXPECT_TRUE(Gui::frameWindows().empty());
    Gui::label("orphan");  // a label outside any window is dropped
    EXPECT_TRUE(Gui::frameLabels().empty());
}
