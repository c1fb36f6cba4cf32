// The run screen on the real SeaCity scene, played headless through the
// scripted input a player's pointer and keys go through: pause and resume,
// retry and home, the crash, releases that act on what is under the pointer,
// keys and gamepad, the "+10" award, losing focus, and the share button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "menus/levelSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "ride/BIKECamera.h"
#include "ride/BrakeLights.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/UIControl.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

using namespace zel;
using SFX = SoundController::SFX_Sounds;
using BG = SoundController::Bg_Musics;

namespace {

// Plays the real SeaCity scene through scripted pointer, key and gamepad events and checks what
// the run screen, the sounds and the game clock do. A test calls start() first, which installs
// fresh preferences and loads the scene; the helpers then send one event and run one frame, so its
// effect can be read straight away. Run state such as the steering flags and the coin count is
// static and is read directly, while the device is replaced by a recording one for each test.
class RunScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Device::reset();
        Device::setNetworkReachable(true);
        auto vibrator = std::make_unique<RecordingVibrator>();
        // Taken before the move, which leaves the unique_ptr empty; Device owns the vibrator from
        // then on.
        vibrator_ = vibrator.get();
        Device::install(std::move(vibrator));
    }
    void TearDown() override {
        tw->clock().setTimeScale(1);
        Device::reset();
        levelSelection::levelName.clear();
    }

    // A fresh installation; the tutorial goes at once unless asked for.
    void start(int tiltPlayTimes = 3, int nitro = 0) {
        // The store comes first: values set before it would go to the previous store, and the
        // scene has to find them when it loads.
        Prefs::install(nullptr);
        Prefs::setInt("tiltPlayTimes", tiltPlayTimes);
        Prefs::setInt("NitrousCount", nitro);
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw.frames(2);
    }

    ScriptedInput& input() { return *Input::of(tw.world()).scripted(); }
    GameObject* ui(const std::string& path) { return tw.find("/UI/" + path); }
    // A child of a hidden panel counts as hidden, whatever its own state. The path must exist,
    // since the result of ui() is used without a check.
    bool shown(const std::string& path) { return ui(path)->activeInHierarchy(); }
    Vec3 bikeAt() { return tw.get<GamePlayController>("/GameController")->playerObj->transform().position(); }

    // Pointer down or up on a button where the UI camera shows it, or at a screen point.
    void pointer(const std::string& path, bool down) {
        double x = 0, y = 0;
        GameObject* b = ui(path);
        // A failed ASSERT_ leaves only this helper: the event is not sent, but the calling test
        // carries on.
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(screenPointOf(tw.world(), *b, x, y)) << path;
        at(x, y, down);
    }
    // The event is queued before the frame that handles it, so a call costs one frame of 1/60 s,
    // and what it changed can be checked on return.
    void at(double x, double y, bool down) {
        if (down) input().pointerDown(x, y);
        else input().pointerUp(x, y);
        tw.frame();
    }
    // Down and up fall in separate frames, and the screen point is worked out again for the
    // release, so a button that moved in between is still hit.
    void press(const std::string& path) {
        pointer(path, true);
        pointer(path, false);
    }
    // Over the road, where no button is.
    void releaseOverNothing() { at(270, 520, false); }

    float enginePitch() { return SoundController::Static->source(SFX::bikeEngine)->pitch; }
    bool playing(SFX s) { return SoundController::Static->source(s)->isPlaying(); }
    bool playing(BG m) { return SoundController::Static->source(m)->isPlaying(); }
    // The texture name tells the button's state: "ui.brake" at rest, "ui.brake:pressed" while
    // held.
    std::string face(const std::string& path) { return ui(path)->get<MeshRenderer>()->material(0).mainTexture->name(); }
    template <class F>
    bool until(F done, double seconds) {
        // Tests the condition before each frame, so one that already holds costs no frames; 10
        // seconds allows at most 600. The last call to done() counts the final frame too.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) tw.frame();
        return done();
    }

    test::TestWorld tw;
    RecordingVibrator* vibrator_ = nullptr;
};

// Parts that a pause or a crash hides and a resume brings back. The pause button is checked
// separately.
const char* const kDrivingDisplay[] = {"HUD/Coins", "HUD/Distance", "HUD/SpeedCanvasBar", "HUD/NitrousUiParent"};

TEST_F(RunScreen, PauseFreezesTheRunAndResumeStartsItAgain) {
    start();
    // The ride has to be under way with its music playing, or the silence after the pause would
    // prove nothing.
    tw.advance(1.0);
    ASSERT_TRUE(playing(BG::GamePlay));
    press("HUD/pauseIngame");
    EXPECT_EQ(tw->clock().timeScale(), 0.0);
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_FALSE(shown("HUD/pauseIngame"));
    for (const char* part : kDrivingDisplay) EXPECT_FALSE(shown(part)) << part;
    EXPECT_FALSE(playing(BG::GamePlay));
    EXPECT_FALSE(playing(BG::TrafficeLoop));
    EXPECT_FALSE(playing(SFX::bikeEngine));

    // Recorded after the pause has taken hold, so the comparisons below can ask for exact
    // equality, with no tolerance for a last moving frame.
    Vec3 bike = bikeAt();
    int distance = GamePlayController::distanceTravelled;
    std::vector<std::pair<GameObject*, Vec3>> traffic;
    for (GameObject* car : tw->findAllByTag("trafficCar")) traffic.emplace_back(car, car->transform().position());
    tw.advance(3.0);
    EXPECT_EQ(bikeAt(), bike);
    EXPECT_EQ(GamePlayController::distanceTravelled, distance);
    for (auto& [car, was] : traffic) EXPECT_EQ(car->transform().position(), was);
    // The loop above sees only the cars that were saved; the count also catches one added during
    // the pause.
    EXPECT_EQ(tw->findAllByTag("trafficCar").size(), traffic.size());  // no timer fired

    press("PauseMenu/resume");
    EXPECT_EQ(tw->clock().timeScale(), 1.0);
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_TRUE(shown("HUD/pauseIngame"));
    for (const char* part : kDrivingDisplay) EXPECT_TRUE(shown(part)) << part;
    // The sounds are read a frame later than the panels, so they need not start in the release
    // frame itself.
    tw.frame();
    EXPECT_TRUE(playing(BG::GamePlay));
    EXPECT_TRUE(playing(BG::TrafficeLoop));
    EXPECT_TRUE(playing(SFX::bikeEngine));
    tw.advance(0.5);
    EXPECT_GT(bikeAt().z, bike.z + 1);
}

TEST_F(RunScreen, RetryReloadsTheLocationAndHomeReachesTheMenu) {
    start();
    // The active name is SeaCity before and after a retry, so only the number of loads can show
    // that the scene was loaded again. start() has already done one, hence the difference.
    int loads = tw->scenes().loadsDone();
    press("HUD/pauseIngame");
    // Press and release are split here to look at the button's face while it is held.
    pointer("PauseMenu/PlayAgain", true);
    EXPECT_EQ(face("PauseMenu/PlayAgain"), "ui.retry:pressed");
    EXPECT_EQ(face("GameEndMenu/PlayAgain"), "ui.retry:pressed");  // both retry buttons change together
    pointer("PauseMenu/PlayAgain", false);
    tw.frames(2);
    EXPECT_EQ(tw->scenes().loadsDone(), loads + 1);
    EXPECT_EQ(tw->scenes().activeName(), "SeaCity");
    // Retry was pressed with the clock at 0; had the scale carried over, the new run would stand
    // still.
    EXPECT_EQ(tw->clock().timeScale(), 1.0);
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_FALSE(shown("PauseMenu"));

    press("HUD/pauseIngame");
    press("PauseMenu/mainmenu");
    tw.frame();
    EXPECT_EQ(tw->scenes().activeName(), "MainMenu");
    EXPECT_EQ(tw->clock().timeScale(), 1.0);

    // The menu opens on the garage, whose play opens the location panel; its
    // one button picks the seaside and shows the spinner, which loads it.
    double x = 0, y = 0;
    ASSERT_TRUE(screenPointOf(tw.world(), *tw.find("/UI/Garage/play"), x, y));
    at(x, y, true);
    at(x, y, false);
    // Looked up by bare name, not by a path under /UI, so pointer() does not fit and the screen
    // point is taken by hand.
    GameObject* sea = tw.find("SeaCity");
    ASSERT_NE(sea, nullptr);
    ASSERT_TRUE(screenPointOf(tw.world(), *sea, x, y));
    at(x, y, true);
    at(x, y, false);
    EXPECT_EQ(levelSelection::levelName, "SeaCity");
    EXPECT_TRUE(tw.find("/UI/Loading")->activeInHierarchy());
    // The spinner's wait needs 60 frames of game time, the load behind it real time. Pairing each
    // frame with a 2 ms sleep gives at least 4 s over 2000 turns, and the loop ends once the scene
    // is active.
    for (int i = 0; i < 2000 && tw->scenes().activeName() != "SeaCity"; ++i) {
        tw.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(tw->scenes().activeName(), "SeaCity");
}

TEST_F(RunScreen, TheCrashHidesTheDrivingDisplayAndTheEndPanelRetries) {
    start();
    // Set after start(), which installs a new store and would lose it.
    Prefs::setInt("VibateDevice", 1);
    tw.advance(3.0);
    // Set by hand with no key held, so that the crash has a steering flag to clear.
    UIControl::isRightPressed = true;
    Vec3 b = bikeAt();
    GameObject* car = tw.find("/Templates/CarRed");
    // On the bike's own x and 7 units further along z, the direction of travel.
    Vec3 ahead{b.x, 0, b.z + 7};
    Quat r = car->transform().rotation();
    tw->instantiate(*car, &ahead, &r);
    ASSERT_TRUE(until([] { return GamePlayController::isGameEnded; }, 10));
    // The loop stops in the frame that ends the game; one more lets the rest of the screen answer.
    tw.frame();

    for (const char* part : kDrivingDisplay) EXPECT_FALSE(shown(part)) << part;
    EXPECT_FALSE(shown("HUD/pauseIngame"));
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_TRUE(shown("GlassBreak"));
    EXPECT_TRUE(UIControl::stopTrafficeCars);
    EXPECT_FALSE(UIControl::isRightPressed);
    EXPECT_FALSE(playing(SFX::bikeEngine));
    EXPECT_TRUE(playing(SFX::BIKECrashSound));
    EXPECT_TRUE(playing(SFX::racerDead));
    // Comparing the whole list asks for exactly one pulse, not merely one of this length.
    EXPECT_EQ(vibrator_->pulses(), std::vector<int>{1000});

    // The panel opens 2 s after the crash, so this lands just past it.
    tw.advance(2.1);
    EXPECT_TRUE(shown("GameEndMenu"));
    EXPECT_FALSE(shown("GlassBreak"));
    tw.advance(1.0);  // the panel slides in
    press("GameEndMenu/PlayAgain");
    tw.frames(2);
    EXPECT_EQ(tw->scenes().activeName(), "SeaCity");
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_FALSE(UIControl::stopTrafficeCars);  // cleared by the new run
    EXPECT_FALSE(shown("GameEndMenu"));
}

TEST_F(RunScreen, AReleaseActsOnWhatIsUnderThePointerWhateverWasPressed) {
    start(3, 50);
    pointer("HUD/BrakeButton", true);
    EXPECT_TRUE(UIControl::isBrakesOn);
    EXPECT_FLOAT_EQ(enginePitch(), 0.6f);
    EXPECT_EQ(face("HUD/BrakeButton"), "ui.brake:pressed");
    releaseOverNothing();  // dragged off the brake: still let go, reset and pitched down
    // The brake ends with a release anywhere, unlike the steering below, which stays held until a
    // release over its own button.
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_FLOAT_EQ(enginePitch(), 0.8f);
    EXPECT_EQ(face("HUD/BrakeButton"), "ui.brake");

    // Held steering survives sliding off; only a release over the button lets go.
    pointer("HUD/LeftMove", true);
    releaseOverNothing();
    EXPECT_TRUE(UIControl::isLeftPressed);
    tw.advance(0.5);
    EXPECT_TRUE(UIControl::isLeftPressed);
    press("HUD/LeftMove");
    EXPECT_FALSE(UIControl::isLeftPressed);

    // Nitro by pointer: 1.2 while held; the release's common steps leave 0.8.
    pointer("HUD/NitrousUiParent/NitrousButton", true);
    EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn);
    EXPECT_FLOAT_EQ(enginePitch(), 1.2f);
    EXPECT_EQ(face("HUD/NitrousUiParent/NitrousButton"), "ui.nitro:pressed");
    pointer("HUD/NitrousUiParent/NitrousButton", false);
    EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
    // Despite its name this is a number, and 1 is its value with nitro off.
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_FLOAT_EQ(enginePitch(), 0.8f);
    EXPECT_EQ(face("HUD/NitrousUiParent/NitrousButton"), "ui.nitro");

    // Exactly 1 in the gauge is not enough to start.
    NitrousIndicator::NitrousCount = 1;
    pointer("HUD/NitrousUiParent/NitrousButton", true);
    EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
    EXPECT_EQ(face("HUD/NitrousUiParent/NitrousButton"), "ui.nitro");
    pointer("HUD/NitrousUiParent/NitrousButton", false);

    // The camera button switches the chase camera's viewpoint on release.
    int cam = BIKECamera::Static->camIndex;
    press("HUD/CameraChangeAngleBtn");
    // The viewpoints go round in a ring of three: from index 2, (2 + 1) % 3 leads back to 0.
    EXPECT_EQ(BIKECamera::Static->camIndex, (cam + 1) % 3);

    // Pressed anywhere, released over pause: the run pauses.
    at(270, 520, true);
    pointer("HUD/pauseIngame", false);
    EXPECT_EQ(tw->clock().timeScale(), 0.0);
    EXPECT_TRUE(shown("PauseMenu"));
}

TEST_F(RunScreen, KeysAndTheGamepadDriveTheSameFlagsAsTheButtons) {
    start(3, 50);
    struct Steer {
        const char* control;
        // The flags are static, so their addresses stay good for the whole table, and three
        // controls can share one flag.
        bool* flag;
    };
    for (Steer s : {Steer{"Left", &UIControl::isLeftPressed}, Steer{"A", &UIControl::isLeftPressed},
                    Steer{"GamepadDpadLeft", &UIControl::isLeftPressed}, Steer{"Right", &UIControl::isRightPressed},
                    Steer{"D", &UIControl::isRightPressed}, Steer{"GamepadDpadRight", &UIControl::isRightPressed}}) {
        SCOPED_TRACE(s.control);
        input().keyDown(s.control);
        tw.frame();
        EXPECT_TRUE(*s.flag);
        input().keyUp(s.control);
        tw.frame();
        EXPECT_FALSE(*s.flag);
    }
    input().gamepadAxis("GamepadLeftX", -0.9f);
    tw.frame();
    EXPECT_TRUE(UIControl::isLeftPressed);
    // Swings from one side to the other without passing through 0: the same frame has to drop left
    // and raise right.
    input().gamepadAxis("GamepadLeftX", 0.9f);
    tw.frame();
    EXPECT_FALSE(UIControl::isLeftPressed);
    EXPECT_TRUE(UIControl::isRightPressed);
    input().gamepadAxis("GamepadLeftX", 0.0f);
    tw.frame();
    EXPECT_FALSE(UIControl::isRightPressed);

    // Nitro and brake keys: the key release gives 1.0, not the pointer's 0.8.
    for (const char* nitro : {"Up", "GamepadA"}) {
        SCOPED_TRACE(nitro);
        input().keyDown(nitro);
        tw.frame();
        EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn);
        EXPECT_FLOAT_EQ(enginePitch(), 1.2f);
        input().keyUp(nitro);
        tw.frame();
        EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
        EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
        EXPECT_FLOAT_EQ(enginePitch(), 1.0f);
    }
    input().keyDown("Space");
    tw.frame();
    EXPECT_TRUE(UIControl::isBrakesOn);
    // The key brakes at 0.8, where the pointer on the brake button gives 0.6.
    EXPECT_FLOAT_EQ(enginePitch(), 0.8f);
    EXPECT_EQ(face("HUD/BrakeButton"), "ui.brake:pressed");
    // The keys work while paused too.
    tw->clock().setTimeScale(0);
    input().keyUp("Space");
    tw.frame();
    // If a key let go during a pause went unnoticed, the brake would still be on after the resume.
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_FLOAT_EQ(enginePitch(), 1.0f);
}

// A finger that lands on a button of the end panel while the panel slides in
// and lifts a few frames later, where it landed, presses that button: the
// release is read in the sliding panel's frame. The stopped traffic shows its
// brake lights meanwhile.
TEST_F(RunScreen, ATapOnTheSlidingEndPanelHitsTheButtonItLandedOn) {
    start();
    tw.advance(3.0);
    Vec3 b = bikeAt();
    GameObject* tpl = tw.find("/Templates/CarRed");
    Vec3 ahead{b.x, 0, b.z + 7};
    Quat r = tpl->transform().rotation();
    GameObject* car = tw->instantiate(*tpl, &ahead, &r);
    ASSERT_TRUE(until([] { return GamePlayController::isGameEnded; }, 10));
    tw.frame();
    ASSERT_NE(car->get<BrakeLights>(), nullptr);
    MeshRenderer* body = car->get<BrakeLights>()->body.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->drawnMaterial(2), ArtLibrary::of(tw.world()).material("ride.brakelight").get());

    ASSERT_TRUE(until([&] { return shown("GameEndMenu"); }, 3));
    GameObject* retry = ui("GameEndMenu/PlayAgain");
    double x = 0, y = 0;
    ASSERT_TRUE(until([&] { return screenPointOf(tw.world(), *retry, x, y); }, 0.7));
    const Vec3 landed = retry->transform().position();
    at(x, y, true);
    tw.frames(4);
    ASSERT_GT((retry->transform().position() - landed).length(), 0.3);  // it slid on under the finger
    at(x, y, false);
    tw.frames(2);
    EXPECT_EQ(tw->scenes().activeName(), "SeaCity");
    EXPECT_FALSE(GamePlayController::isGameEnded);
}

TEST_F(RunScreen, TheCloseCallAwardPaysOncePerShownMessage) {
    start();
    int coins = GamePlayController::collectedCoinsCounts;
    UIControl::Static->showCoinAwardMessage();
    UIControl::Static->showCoinAwardMessage();  // still shown: pays nothing
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, coins + 10);
    EXPECT_TRUE(shown("CoinAwardHolder/CoinAward"));
    EXPECT_EQ(tw.get<Text3D>("/UI/HUD/CoinAwardSpot/CoinAwardPopup/CoinAwardText")->text, "+10");
    EXPECT_EQ(tw.get<Text3D>("/UI/HUD/CoinAwardSpot/CoinAwardPopup/CoinAwardShadow")->text, "+10");
    tw.advance(1.2);  // it hides itself when its fade-in ends
    EXPECT_FALSE(shown("CoinAwardHolder/CoinAward"));
    UIControl::Static->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, coins + 20);
}

// What the player sees of it: the "+10" by the coin counter, at full strength
// within a tenth of a second, popping past its size and settling, and gone with
// the message, whose own second (and so the pay) is unchanged.
TEST_F(RunScreen, TheCloseCallAwardPopsAtTheCoinCounter) {
    start();
    GameObject* popup = ui("HUD/CoinAwardSpot/CoinAwardPopup");
    Text3D* text = tw.get<Text3D>("/UI/HUD/CoinAwardSpot/CoinAwardPopup/CoinAwardText");
    ASSERT_TRUE(popup && text);
    const Vec3 rest = popup->transform().localScale();
    EXPECT_FALSE(popup->activeInHierarchy());
    UIControl::Static->showCoinAwardMessage();
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_LT(popup->transform().localScale().x, rest.x);  // starts small
    double peak = 0;
    for (int f = 0; f < 6; ++f) {
        tw.frame();
        peak = std::max(peak, popup->transform().localScale().x);
    }
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);  // full strength after 0.1 s
    tw.advance(0.3);
    peak = std::max(peak, popup->transform().localScale().x);
    EXPECT_GT(peak, rest.x * 1.2);
    EXPECT_NEAR(popup->transform().localScale().x, rest.x, 1e-6);  // settled
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    tw.advance(0.45);  // 0.85 s in: fading, both still shown
    EXPECT_TRUE(shown("CoinAwardHolder/CoinAward"));
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_LT(text->color.a, 1.0f);
    tw.advance(0.3);
    EXPECT_FALSE(shown("CoinAwardHolder/CoinAward"));
    EXPECT_FALSE(popup->activeInHierarchy());
}

// One release never acts in two panels: a focus loss at the start of a frame
// pauses the ride and shows the pause panel, and a release of that same frame
// over its resume button was aimed at the riding screen, not at the panel.
TEST_F(RunScreen, ThePausePanelShownThisFrameIgnoresThatFramesRelease) {
    start();
    press("HUD/pauseIngame");
    double x = 0, y = 0;
    // The point is measured while the panel is up and kept as plain numbers, because the panel is
    // closed again when it is used.
    ASSERT_TRUE(screenPointOf(tw.world(), *ui("PauseMenu/resume"), x, y));
    press("PauseMenu/resume");
    ASSERT_EQ(tw->clock().timeScale(), 1.0);

    at(x, y, true);
    // The focus loss and the release both come before the next frame runs, which is inside at(),
    // so one frame handles the two. Had the panel taken the release, the clock would be back at 1.
    tw->setFocus(false);
    at(x, y, false);
    EXPECT_EQ(tw->clock().timeScale(), 0.0);
    EXPECT_TRUE(shown("PauseMenu"));
    tw->setFocus(true);
    press("PauseMenu/resume");  // the next release is the panel's
    EXPECT_EQ(tw->clock().timeScale(), 1.0);
}

TEST_F(RunScreen, LosingFocusWhileRidingPausesAsThePauseButtonDoes) {
    start();
    tw->setFocus(false);
    tw.frame();
    EXPECT_EQ(tw->clock().timeScale(), 0.0);
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_FALSE(shown("HUD/pauseIngame"));
    tw->setFocus(true);
    tw.frame();
    EXPECT_EQ(tw->clock().timeScale(), 0.0);  // back to the pause panel
    tw->setFocus(false);                      // already paused: nothing stacks
    tw.frame();
    EXPECT_TRUE(shown("PauseMenu"));
    // One resume is enough after two focus losses, which shows that the second added no further
    // pause.
    press("PauseMenu/resume");
    EXPECT_EQ(tw->clock().timeScale(), 1.0);
    EXPECT_FALSE(shown("PauseMenu"));
}

TEST_F(RunScreen, PressingPauseHidesTheTutorialAtOnceAndPausesOnRelease) {
    start(0);
    // With tiltPlayTimes at 0 the tutorial is not skipped, and its content is up by 1.6 s.
    tw.advance(1.6);
    ASSERT_TRUE(shown("TutorialParent/TiltTutorial/TutoContent"));
    pointer("HUD/pauseIngame", true);
    EXPECT_FALSE(shown("TutorialParent/TiltTutorial/TutoContent"));
    // The press alone only hides the tutorial; the ride goes on until the release.
    EXPECT_EQ(tw->clock().timeScale(), 1.0);
    pointer("HUD/pauseIngame", false);
    EXPECT_EQ(tw->clock().timeScale(), 0.0);
}

TEST_F(RunScreen, ShareNeedsTheNetworkAndAnySocialLogin) {
    start();
    // Opened by hand, without a crash; the second that follows lets it slide in before a button is
    // pressed.
    ui("GameEndMenu")->setActive(true);
    tw.advance(1.0);
    Device::setNetworkReachable(false);
    press("GameEndMenu/fShare");
    ASSERT_EQ(Device::popups().size(), 1u);
    EXPECT_EQ(Device::popups()[0].title, "Network");
    EXPECT_EQ(Device::popups()[0].text, "No Internet Access");
    // Answering by id removes the popup, so the empty list after the second press means that no
    // new one was opened.
    Device::answerPopup(Device::popups()[0].id, true);
    Device::setNetworkReachable(true);
    press("GameEndMenu/fShare");
    EXPECT_TRUE(Device::popups().empty());
    // With the network back, the press gets past the first check and stops at the login, which
    // leaves only a log line.
    EXPECT_TRUE(tw.logged("no social login"));
}

}  // namespace
