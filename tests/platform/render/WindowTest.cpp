// The window's own handling, on SDL's offscreen driver with events pushed as
// a desktop would send them: setResolution takes effect at once, F11 and
// Alt+Enter toggle fullscreen, a minimised window draws nothing and skips
// frames, focus changes reach the world, and the input layer hears the rest.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/device/Overlays.h"
#include "platform/gui/FrameRateDisplay.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/RenderModule.h"
#include "platform/render/gl/Display.h"
#include "platform/render/gl/Window.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// Runs a world with an SDL window and checks its handling from both ends: events go in through
// SDL's queue, and results are read back from the world, the window and captured pixels. The
// helpers only queue an event; a test then calls pumpWindow to have it handled, and a frame where
// the world has to take it in. SetUp has to succeed first, because the helpers reach the window
// through render.
struct Windowed : ::testing::Test {
    test::TestWorld tw;
    RenderModule* render = nullptr;
    void SetUp() override {
        // SDL reads this variable when its video subsystem starts, so it has to be set before
        // setUpDisplay. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DisplaySetup d = setUpDisplay(tw.world(), {false, false, 270, 480});
        // A fatal failure in SetUp makes gtest leave out the test body, so no test goes on with a
        // null render.
        ASSERT_TRUE(d.ok) << d.message;
        render = d.module;
        // The camera gives the captures a background to compare against, and the name Fps is what
        // the frame rate test looks its behaviour up by.
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Cam", "behaviours": [{"class": "Camera"}]},
                                              {"name": "Fps", "behaviours": [{"class": "FrameRateDisplay"}]}]})"))
            << tw.lastError();
    }
    // SDL copies the event into its queue, so the address of the parameter need not outlive the
    // call.
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Addresses a key press to this window. The scancode stays zero and no key-up follows, so the
    // handling has the keycode and modifiers to go by.
    void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(render->window()->sdl());
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        push(e);
    }
    // Queues the notice alone. SDL does not minimise or focus anything because of it, so the tests
    // check how the event is handled and not the state SDL keeps itself.
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(render->window()->sdl());
        e.window.event = what;
        push(e);
    }
    Image shot() {
        Image img;
        std::string err;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns an image.
        EXPECT_TRUE(render->capture(img, err)) << err;
        return img;
    }
};

}  // namespace

TEST_F(Windowed, SetResolutionTakesEffectAtOnce) {
    tw.frame();
    EXPECT_EQ(shot().width(), 270);
    tw->setResolution(300, 400, false);
    tw.frame();
    Image img = shot();
    EXPECT_EQ(img.width(), 300);
    EXPECT_EQ(img.height(), 400);
    int w = 0, h = 0;
    // The capture shows the size drawn at and SDL the size of the window; checking both catches a
    // change that reaches only one of them.
    SDL_GetWindowSize(render->window()->sdl(), &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 400);
}

TEST_F(Windowed, F11AndAltEnterToggleFullscreen) {
    tw.frame();
    EXPECT_FALSE(tw->screen().fullscreen);
    key(SDLK_F11);
    ASSERT_TRUE(pumpWindow(tw.world()));
    EXPECT_TRUE(tw->screen().fullscreen);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of SDL_WINDOW_FULLSCREEN, so a non-zero
    // result accepts either kind of fullscreen.
    EXPECT_NE(SDL_GetWindowFlags(render->window()->sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Starts from the fullscreen state F11 left, so this press has to switch back and not merely
    // switch on.
    key(SDLK_RETURN, KMOD_LALT);
    pumpWindow(tw.world());
    EXPECT_FALSE(tw->screen().fullscreen);
    key(SDLK_RETURN);  // Enter alone is a key for the game
    pumpWindow(tw.world());
    EXPECT_FALSE(tw->screen().fullscreen);
}

TEST_F(Windowed, MinimisedSkipsFramesAndFocusReachesTheWorld) {
    tw.frame();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Minimising and losing focus are two separate events; the one pump handles both, and its
    // false result is what tells the caller not to draw.
    EXPECT_FALSE(pumpWindow(tw.world()));  // the runner draws nothing now
    EXPECT_TRUE(render->window()->minimised());
    tw.frame();
    EXPECT_FALSE(tw->focused());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(pumpWindow(tw.world()));
    tw.frame();
    EXPECT_TRUE(tw->focused());
}

TEST_F(Windowed, QuitAndInputComeThroughTheWindow) {
    key(SDLK_SPACE);
    pumpWindow(tw.world());
    // The key is pumped before the frame, and keyWentDown is read after it. The quit request below
    // is visible straight after the pump, with no frame between.
    tw.frame();
    EXPECT_TRUE(Input::of(tw.world()).keyWentDown("Space"));
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    pumpWindow(tw.world());
    EXPECT_TRUE(tw->quitRequested());
}

TEST_F(Windowed, FrameRateLabelIsDrawnThroughImGui) {
    tw.advance(0.6);
    std::vector<std::string> labels = Gui::frameLabels();
    ASSERT_EQ(labels.size(), 1u);
    // 60 frames a second is 1000 / 60 = 16.67 ms, printed as 16.7. The text starts at the space
    // before fps, leaving the rate itself to the next check with its tolerance.
    EXPECT_NE(labels[0].find(" fps  16.7 ms"), std::string::npos) << labels[0];
    EXPECT_NEAR(tw.get<FrameRateDisplay>("Fps")->framesPerSecond(), 60, 0.5);
    // The camera's default background everywhere but under the GUI window at the top-left.
    Image img = shot();
    // One pixel is enough for the plain background, while the corner is averaged so that the
    // result does not hang on a single pixel of text.
    Color bg = toColor(img.at(200, 300)), corner = img.average(10, 10, 30, 20);
    EXPECT_GT(std::abs(corner.b - bg.b) + std::abs(corner.r - bg.r), 0.1f);
}

TEST_F(Windowed, OverlaysAreDrawnOverTheSceneAndWhileTheWorldIsHalted) {
    Overlays* ov = &Overlays::of(tw.world());
    ASSERT_TRUE(ov);
    tw.frame();
    // Taken before any overlay is up; the dimming checks below are relative to this blue.
    Color bg = toColor(shot().at(135, 240));
    ov->showDialog("Rate us", "Enjoying the ride? Tell others on the store page.", "Sure", "Later",
                   "https://example.org/store");
    tw.frame();
    EXPECT_LT(shot().average(0, 0, 270, 40).b, bg.b * 0.7f);  // a modal dialog dims the whole screen
    // The dialog has to be gone before the message is shown, since at(0) below is read as the
    // message.
    ov->press(Overlays::kNo);
    ov->showMessage("Saved", "Your progress is safe.");
    tw.frame();
    Image img = shot();
    const Overlay& o = ov->at(0);
    Color inPanel = toColor(img.at(o.panel.x + 6, o.panel.y + o.panel.height / 2));
    Color dimmed = toColor(img.at(4, 470));
    EXPECT_LT(inPanel.r, 0.2f);
    EXPECT_LT(dimmed.b, bg.b * 0.7f);  // the scene shows through, darker
    // Together with the upper limit this tells dimming from covering: an opaque black layer would
    // pass the line above and fail here.
    EXPECT_GT(dimmed.b, 0.05f);
    const OverlayRect& ok = o.buttons[0].rect;
    Color face = toColor(img.at(ok.x + 4, ok.y + ok.height / 2));
    EXPECT_GT(face.b, face.r + 0.2f);  // the blue OK button
    ov->press(Overlays::kClose);

    OverlaySpec ad;
    ad.kind = OverlayKind::Ad;
    ad.countdown = 3;
    ov->push(ad);
    tw.frame();  // halted: the World does not tick, the runner redraws
    // The test does the runner's part itself, so that the capture holds the ad although the World
    // stands still.
    render->redrawHalted(tw.world());
    Color full = shot().average(20, 200, 250, 230);
    // Absolute limits, unlike the dimming checks: the ad has to be nearly black here, whatever the
    // scene behind it looks like.
    EXPECT_LT(full.r, 0.12f);
    EXPECT_LT(full.b, 0.15f);
}
