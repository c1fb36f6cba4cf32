// The small display helpers: the frame-rate display's measurements, the float
// text test, and the screenshot key when there is nothing to capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"
#include "run_ui/HUDFPS.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

TEST(FrameRate, TheFirstValueIsNotANumberThenTheRateIsMeasured) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Fps", "behaviours": [{"class": "HUDFPS", "nbDecimal": 2}]}]})"));
    tw.frame();
    HUDFPS* fps = tw.get<HUDFPS>("Fps");
    EXPECT_EQ(fps->text(), "NaN");
    EXPECT_EQ(fps->tint(), (Color{1, 0.92f, 0.016f, 1}));  // yellow
    ASSERT_FALSE(Gui::frameLabels().empty());
    EXPECT_EQ(Gui::frameLabels().back(), "NaN FPS");
    tw.advance(0.55);
    EXPECT_EQ(fps->text(), "60.00");  // headless frames are 1/60 s
    EXPECT_EQ(fps->tint(), (Color{0, 1, 0, 1}));
    tw.frame();
    EXPECT_EQ(Gui::frameLabels().back(), "60.00 FPS");
}

TEST(FrameRate, DecimalsAreClampedToTen) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Fps", "behaviours": [{"class": "HUDFPS", "nbDecimal": 40}]}]})"));
    tw.advance(0.55);
    EXPECT_EQ(tw.get<HUDFPS>("Fps")->text(), "60.0000000000");
}

TEST(FloatText, ShowsTheShortestFormOfTheFloat) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Test", "behaviours": [{"class": "floatTruncateTest",
        "guiText": ["/A", "/B"]}]}, {"name": "A", "behaviours": [{"class": "Text3D"}]},
        {"name": "B", "behaviours": [{"class": "Text3D"}]}]})"))
        << tw.lastError();
    tw.frame();
    EXPECT_EQ(tw.get<Text3D>("B")->text, "0.3322244");
    EXPECT_EQ(tw.get<Text3D>("A")->text, "");
}

// Headless there is no picture: one line per press of G, no file, and the
// running number stays where it was. Frames without G do nothing at all.
TEST(ScreenshotKey, HeadlessItOnlySaysSoAndCountsNothing) {
    test::TestWorld tw;
    Prefs::install(nullptr);
    Prefs::setInt("number", 4);
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Shot", "behaviours": [{"class": "takeScreenShot"}]}]})"));
    tw.frames(5);
    EXPECT_FALSE(tw.logged("takeScreenShot"));
    EXPECT_EQ(tw->screen().width, 540);
    Input::of(tw.world()).scripted()->keyDown("G");
    tw.frame();
    Input::of(tw.world()).scripted()->keyUp("G");
    tw.frames(3);
    EXPECT_TRUE(tw.logged("takeScreenShot: nothing captured"));
    EXPECT_EQ(tw->screen().width, 640);
    EXPECT_EQ(tw->screen().height, 1136);
    EXPECT_EQ(Prefs::getInt("number"), 4);
    EXPECT_FALSE(std::filesystem::exists(dataDirectory() / "ScreenShot-640X1136-4.png"));
    int lines = 0;
    for (const LogLine& l : Log::lines()) lines += l.text.find("takeScreenShot") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
