// The SDL backend: mouse, first finger, keys, a virtual game controller
// plugged in, used and pulled out mid-run, and focus loss letting go of keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

// Swaps the world's input backend for an SdlInput and feeds it SDL events, either built by hand
// and passed straight to handle or drained from SDL's own queue by pumpAndFrame. What handle takes
// in shows up in Input's answers after the next frame, so each check follows a frame. The window
// size goes along with every event, since the backend needs it to turn SDL's top-left coordinates
// into bottom-left pixels.
struct SdlFixture : ::testing::Test {
    TestWorld tw;
    SdlInput* sdl = nullptr;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        auto backend = std::make_unique<SdlInput>();
        // Taken before the move hands ownership to Input. It dangles once TearDown replaces the
        // backend.
        sdl = backend.get();
        Input::of(tw.world()).setBackend(std::move(backend));
        ASSERT_TRUE(tw.loadText(R"({"objects": []})"));
    }
    void TearDown() override {
        // The backend goes before SDL_Quit, because controllers it has opened must be closed while
        // SDL is still running.
        Input::of(tw.world()).setBackend(nullptr);
        SDL_Quit();
    }
    Input& input() { return Input::of(tw.world()); }
    // Pumps SDL's queue into the backend, then runs one frame.
    void pumpAndFrame() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) sdl->handle(e, tw->screen().width, tw->screen().height, 1.0f);
        // The queue is drained first, so everything SDL had waiting belongs to this one frame.
        tw.frame();
    }
};

TEST_F(SdlFixture, MouseAndTheFirstFingerAreThePrimaryPointerInBottomLeftPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 900;  // near the bottom of a 960-high window
    sdl->handle(e, 540, 960, 1.0f);
    tw.frame();
    EXPECT_TRUE(input().pointerWentDown());
    // 960 - 900 = 60 from the bottom.
    EXPECT_DOUBLE_EQ(input().pointerPosition().y, 60);
    e.type = SDL_MOUSEBUTTONUP;
    sdl->handle(e, 540, 960, 1.0f);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window: x is 0.5 * 540 = 270, and y is 960 -
    // 0.25 * 960 = 720.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    sdl->handle(f, 540, 960, 1.0f);
    SDL_Event second = f;
    second.tfinger.fingerId = 8;  // a second finger is not the pointer
    // Had this finger taken over the pointer, x would read 0.9 * 540 = 486 below.
    second.tfinger.x = 0.9f;
    sdl->handle(second, 540, 960, 1.0f);
    tw.frame();
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_DOUBLE_EQ(input().pointerPosition().x, 270);
    EXPECT_DOUBLE_EQ(input().pointerPosition().y, 720);
    // Lifting the second finger must not release the pointer, which finger 7 still holds.
    second.type = SDL_FINGERUP;
    sdl->handle(second, 540, 960, 1.0f);
    tw.frame();
    EXPECT_TRUE(input().pointerHeld());
}

TEST_F(SdlFixture, KeysByNameAndFocusLossLetsGoOfThem) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    sdl->handle(e, 540, 960, 1.0f);
    e.key.keysym.sym = SDLK_RIGHT;
    sdl->handle(e, 540, 960, 1.0f);
    tw.frame();
    EXPECT_TRUE(input().keyWentDown("A"));
    EXPECT_TRUE(input().keyHeld("Right"));
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up events are sent for A and Right. The backend itself has to release them here, or
    // they would stay held.
    sdl->handle(w, 540, 960, 1.0f);
    tw.frame();
    EXPECT_TRUE(input().keyWentUp("Right"));
    EXPECT_FALSE(input().keyHeld("A"));
}

TEST_F(SdlFixture, AGameControllerConnectedUsedAndRemovedMidRunDoesNoHarm) {
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Attaching the device queues an added event, and the backend opens the controller when it
    // handles it.
    pumpAndFrame();
    ASSERT_EQ(sdl->connectedGamepads(), 1);
    // SDL finds a joystick by instance id only once it is open, so this depends on the frame
    // above.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    // The virtual setters only store values. The update turns them into events that the pump can
    // fetch.
    SDL_JoystickUpdate();
    pumpAndFrame();
    EXPECT_TRUE(input().keyWentDown("GamepadA"));
    EXPECT_LT(input().axis("GamepadLeftX"), -0.9f);
    // Pulled out while held: the button goes up, the stick centres.
    SDL_JoystickDetachVirtual(device);
    // The button and stick were never reset by hand, so the release and the zero axis must come
    // from the removal.
    pumpAndFrame();
    EXPECT_EQ(sdl->connectedGamepads(), 0);
    EXPECT_TRUE(input().keyWentUp("GamepadA"));
    EXPECT_EQ(input().axis("GamepadLeftX"), 0.0f);
    EXPECT_FALSE(sdl->rumble(100));
    tw.frames(3);
}

}  // namespace
