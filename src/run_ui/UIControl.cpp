// The run screen. Every frame: pointer press and release on the buttons (a ray
// from the UI camera, a switch on the hit object's name), the nitro and brake
// keys, then the speedometer needle. The bike's crash arrives as gameEnded.
//
// The control flags are statics read by the bike in the physics step; the
// engine pitch is written straight into the sound controller's engine source.
#include "run_ui/UIControl.h"

#include <string_view>

#include "menus/BIKESelection.h"
#include "menus/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/SpeedBarControll.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/TiltTuto.h"
#include "services/FacebookLogin.h"
#include "services/MoreGames.h"
#include "services/ShowInterstitialScript1.h"
#include "services/SoundController.h"

using namespace zel;

namespace {
using SFX = SoundController::SFX_Sounds;

using Action = MoreSettings::RunAction;

// The gamepad's nitro and brake buttons (its layout never changes); the
// keyboard's keys are the player's.
constexpr std::string_view kNitroPad[] = {"GamepadA", "GamepadRightShoulder"};
constexpr std::string_view kBrakePad[] = {"GamepadB", "GamepadLeftShoulder"};

template <class Keys>
bool anyWentDown(const Input& in, const Keys& keys) {
    for (const auto& k : keys)
        if (in.keyWentDown(k)) return true;
    return false;
}
template <class Keys>
bool anyWentUp(const Input& in, const Keys& keys) {
    for (const auto& k : keys)
        if (in.keyWentUp(k)) return true;
    return false;
}

void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->setActive(on);
}

void setNitrousOn(bool on) {
    if (NitrousIndicator* n = NitrousIndicator::Static.get()) n->isNitrousOn = on;
}
}  // namespace

// The run screen's row of the menus' variants: the UI camera to 500 units,
// a click only on the buttons that click, every release first shows the
// buttons normal (not nitro and camera), no drag test, press before release,
// no Escape. The pause and end panels are shown inside the run screen.
MenuPicker::Row UIControl::pickerRow() {
    MenuPicker::Options o;
    o.camera = &UICamera;
    o.cameraField = "UICamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.dragTest = false;
    o.innerPanels = {&pauseMenu, &GameEndMenu};
    o.hit = &hit;
    // Every button with a look, once: name, renderer field, renderer, texture pair,
    // clicks on press, pressed on hit, normal on every release. The steer buttons
    // have no look; nitro looks pressed only with nitro to burn.
    return {std::move(o),
            {
                {"pauseIngame", "pauseButtonRenderer", &pauseButtonRenderer, &pauseButtonTex, true, true, true},
                {"BrakeButton", "brakeRenderer", &brakeRenderer, &brakeButtonTex, false, true, true},
                {"NitrousButton", "nitrousButtonRenderer", &nitrousButtonRenderer, &nitrousButton, false, false, false},
                {"CameraChangeAngleBtn", "CameraChangeAngleRenderer", &CameraChangeAngleRenderer,
                 &CameraChangeAngleText, false, true, false},
                {"resume", "reusmeBtnrender", &reusmeBtnrender, &reusmeBtnTex, true, true, true},
                // Both retry buttons, and both home buttons, share a name: both look pressed whichever was hit.
                {"PlayAgain", "replayBtnrender", &replayBtnrender, &replayBtnTex, true, true, true},
                {"PlayAgain", "replyBtnonend", &replyBtnonend, &replyBtnonendTEx, true, true, true},
                {"mainmenu", "homeBtnrender", &homeBtnrender, &homeBtnTex, true, true, true},
                {"mainmenu", "homeBtnOnend", &homeBtnOnend, &homeBtnTex, true, true, true},
                {"fShare", "fbShareBtn", &fbShareBtn, &fbshareTexture, true, true, true},
                {"Top_player", "topScoresBtn", &topScoresBtn, &topScoreTexture, true, true, true},
                {"Achive", "achiveBtm", &achiveBtm, &achiveBtnTexture, true, true, true},
                {"moreGames", "moreGamesRender", &moreGamesRender, &moregamesTex, true, true, true},
            }};
}

void UIControl::describe(ClassInfo<UIControl>& info) {
    STATIC(info, UIControl, Static);
    STATIC(info, UIControl, isRightPressed);
    STATIC(info, UIControl, isLeftPressed);
    STATIC(info, UIControl, isBrakesOn);
    STATIC(info, UIControl, stopTrafficeCars);
    FIELD(info, UIControl, UICamera);
    FIELD(info, UIControl, pauseMenu);
    FIELD(info, UIControl, pauseButton);
    FIELD(info, UIControl, coinIngameCointainer);
    FIELD(info, UIControl, distanceInGameContainer);
    FIELD(info, UIControl, speedCanvasBar);
    FIELD(info, UIControl, NitrousUiParent);
    FIELD(info, UIControl, GlassBreak);
    FIELD(info, UIControl, GameEndMenu);
    FIELD(info, UIControl, Loading);
    FIELD(info, UIControl, TutorialParent);
    FIELD(info, UIControl, messageParent);
    FIELD(info, UIControl, coinMessageText);
    FIELD(info, UIControl, coinMessageTextShadow);
    FIELD(info, UIControl, speedoMeterNeedle);
    FIELD(info, UIControl, needleRotations);
    FIELD(info, UIControl, pauseButtonRenderer);
    FIELD(info, UIControl, pauseButtonTex);
    FIELD(info, UIControl, brakeRenderer);
    FIELD(info, UIControl, brakeButtonTex);
    FIELD(info, UIControl, nitrousButtonRenderer);
    FIELD(info, UIControl, nitrousButton);
    FIELD(info, UIControl, CameraChangeAngleRenderer);
    FIELD(info, UIControl, CameraChangeAngleText);
    FIELD(info, UIControl, reusmeBtnrender);
    FIELD(info, UIControl, reusmeBtnTex);
    FIELD(info, UIControl, replayBtnrender);
    FIELD(info, UIControl, replayBtnTex);
    FIELD(info, UIControl, replyBtnonend);
    FIELD(info, UIControl, replyBtnonendTEx);
    FIELD(info, UIControl, homeBtnrender);
    FIELD(info, UIControl, homeBtnOnend);
    FIELD(info, UIControl, homeBtnTex);
    FIELD(info, UIControl, fbShareBtn);
    FIELD(info, UIControl, fbshareTexture);
    FIELD(info, UIControl, topScoresBtn);
    FIELD(info, UIControl, topScoreTexture);
    FIELD(info, UIControl, achiveBtm);
    FIELD(info, UIControl, achiveBtnTexture);
    FIELD(info, UIControl, moreGamesRender);
    FIELD(info, UIControl, moregamesTex);
    STATE(info, UIControl, neddleIndex);
    STATE(info, UIControl, NitrousParticle);
    STATE(info, UIControl, speedlineParticles);
    STATE(info, UIControl, hit);
    STATE(info, UIControl, isLeaving);
    METHOD(info, UIControl, showCoinAwardMessage);
    METHOD(info, UIControl, LoadingBg);
    METHOD(info, UIControl, RightMoveBtn);
    METHOD(info, UIControl, LeftMoveBtn);
}

// --- content checks ------------------------------------------------------------------

std::string UIControl::contentFault() const {
    if (!UICamera) return "UICamera: expected an object with a Camera";
    const std::pair<const char*, const Ref<GameObject>*> objects[] = {
        {"pauseMenu", &pauseMenu},
        {"pauseButton", &pauseButton},
        {"coinIngameCointainer", &coinIngameCointainer},
        {"distanceInGameContainer", &distanceInGameContainer},
        {"speedCanvasBar", &speedCanvasBar},
        {"NitrousUiParent", &NitrousUiParent},
        {"GlassBreak", &GlassBreak},
        {"GameEndMenu", &GameEndMenu},
        {"Loading", &Loading},
        {"TutorialParent", &TutorialParent},
        {"messageParent", &messageParent},
        {"speedoMeterNeedle", &speedoMeterNeedle}};
    for (const auto& [name, ref] : objects)
        if (!*ref) return std::string(name) + ": expected a scene object";
    if (!coinMessageText || !coinMessageTextShadow)
        return "coinMessageText, coinMessageTextShadow: expected Text3D objects";
    if (needleRotations.size() < 3)
        return "needleRotations: expected at least three angles (riding, braking, nitro), got " +
               std::to_string(needleRotations.size());
    if (std::string fault = picker_.contentFault(); !fault.empty()) return fault;
    return needleFault();
}

// The bike's speed factor is read from the needle this screen turns, so the
// speedometer must read the very object turned here.
std::string UIControl::needleFault() const {
    std::string fault;
    int speedometers = 0;
    world().forEachStaged([&](GameObject& o) {
        if (auto* s = o.get<SpeedBarControll>()) {
            ++speedometers;
            if (s->Needle.get() != speedoMeterNeedle.get())
                fault = "speedoMeterNeedle: expected the same object as SpeedBarControll.Needle";
        }
    });
    if (fault.empty() && speedometers == 0) fault = "speedoMeterNeedle: no SpeedBarControll reads it in this scene";
    return fault;
}

// --- lifecycle -------------------------------------------------------------------------

void UIControl::onWake() {
    runKeys_ = MoreSettings::runKeys();
    if (MoreSettings::leftHanded()) mirrorForLeftHand();
}

// Brake and nitro (with its gauge) trade sides: their anchors are mirrored,
// and so is the layout inside the nitro group (the gauge stays on the
// screen's inner side); texts are moved, never mirrored. The steer buttons stay.
void UIControl::mirrorForLeftHand() {
    GameObject* brake = nullptr;
    if (MeshRenderer* r = brakeRenderer.get()) brake = &r->gameObject();
    // The speedometer goes with the brake: on a narrow view at a larger size
    // they stack over one steer button (its place in the middle is unchanged).
    for (GameObject* o : {brake, NitrousUiParent.get(), speedCanvasBar.get()}) {
        ScreenAnchor* a = o ? o->get<ScreenAnchor>() : nullptr;
        if (!a) {
            Log::errorOnce("UIControl.leftHanded",
                           "UIControl: brake, nitro or speedometer has no screen anchor to mirror");
            continue;
        }
        a->x = 1.0f - a->x;
        a->offset.x = -a->offset.x;
        a->narrowX = 1.0f - a->narrowX;
        a->narrowOffset.x = -a->narrowOffset.x;
        for (Transform* c : o->transform().children()) {
            Vec3 p = c->localPosition();
            c->setLocalPosition({-p.x, p.y, p.z});
        }
    }
}

void UIControl::onEnable() {
    Static = this;
    picker_->shown();
    gameEndedSub_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    show(TutorialParent, true);
    NitrousParticle = world().findByTag("SpeedParticle");
    speedlineParticles = world().findByTag("InGameParticle");
}

void UIControl::onDisable() { gameEndedSub_.reset(); }

void UIControl::onFrame() {
    // The pause and results panels' buttons are reached by the arrows and the
    // d-pad too (a ride's keys steer, so the run screen has no focus of its own).
    GameObject* results = GameEndMenu.get();
    GameObject* paused = pauseMenu.get();
    GameObject* panel = nullptr;
    if (results && results->activeInHierarchy()) panel = results;
    else if (paused && paused->activeInHierarchy()) panel = paused;
    picker_->setFocusPanel(panel);
    picker_->update([this](Vec3 at) { downState(at); }, [this](Vec3 at) { upState(at); });
    readSteerKeys(Input::of(world()));
    if (picker_->edgesLive()) readKeys(Input::of(world()));
    turnNeedle();
}

// The same flags as the steer buttons and the gamepad's bindings.
void UIControl::readSteerKeys(const Input& in) {
    const auto& left = runKeys_[static_cast<std::size_t>(Action::SteerLeft)];
    const auto& right = runKeys_[static_cast<std::size_t>(Action::SteerRight)];
    if (anyWentDown(in, left)) isLeftPressed = true;
    if (anyWentUp(in, left)) isLeftPressed = false;
    if (anyWentDown(in, right)) isRightPressed = true;
    if (anyWentUp(in, right)) isRightPressed = false;
}

// Works whatever the time scale, also while paused.
void UIControl::readKeys(const Input& in) {
    const auto& nitro = runKeys_[static_cast<std::size_t>(Action::Nitro)];
    const auto& brake = runKeys_[static_cast<std::size_t>(Action::Brake)];
    const bool nitroUp = anyWentUp(in, nitro) || anyWentUp(in, kNitroPad);
    const bool nitroDown = anyWentDown(in, nitro) || anyWentDown(in, kNitroPad);
    const bool brakeDown = anyWentDown(in, brake) || anyWentDown(in, kBrakePad);
    const bool brakeUp = anyWentUp(in, brake) || anyWentUp(in, kBrakePad);
    if (nitroUp) {
        setNitrousOn(false);
        playerBIKEControl::isDoubleSpeed = 1.0f;
        setEnginePitch(1.0f);
        picker_->showLook("NitrousButton", false);
    }
    if (nitroDown && NitrousIndicator::NitrousCount > 1) {
        setNitrousOn(true);
        picker_->showLook("NitrousButton", true);
        setEnginePitch(1.2f);
    }
    if (brakeDown) {
        isBrakesOn = true;
        picker_->showLook("BrakeButton", true);
        setEnginePitch(0.8f);
    }
    if (brakeUp) {
        isBrakesOn = false;
        picker_->showLook("BrakeButton", false);
        setEnginePitch(1.0f);
    }
    readPauseAndCameraKeys(in);
}

// Pause only while a run is ridden (its button shows exactly then); the same
// key resumes. The camera key switches the chase camera while its button shows.
void UIControl::readPauseAndCameraKeys(const Input& in) {
    if (anyWentUp(in, runKeys_[static_cast<std::size_t>(Action::Pause)]) && !isLeaving &&
        !GamePlayController::isGameEnded) {
        GameObject* button = pauseButton.get();
        GameObject* menu = pauseMenu.get();
        if (button && button->activeInHierarchy()) {
            picker_->showAllNormal();
            releaseCommon();
            pauseRun();
        } else if (menu && menu->activeInHierarchy()) {
            resumeRun();
        }
    }
    if (anyWentUp(in, runKeys_[static_cast<std::size_t>(Action::Camera)])) {
        MeshRenderer* r = CameraChangeAngleRenderer.get();
        if (r && r->gameObject().activeInHierarchy())
            if (BIKECamera* cam = BIKECamera::Static.get()) cam->ChangeCamera();
    }
}

// Moves 1% of the way each frame (per frame, not per second): the bike's speed
// follows this needle, so its gradual turn is the bike's acceleration. The
// bike index is added as degrees on purpose: higher bikes ride faster.
void UIControl::turnNeedle() {
    GameObject* needle = speedoMeterNeedle.get();
    if (!needle) {
        Log::errorOnce("UIControl.speedoMeterNeedle", "UIControl: speedoMeterNeedle is gone");
        return;
    }
    if (neddleIndex < 0 || neddleIndex >= static_cast<int>(needleRotations.size())) {
        Log::errorOnce("UIControl.neddleIndex",
                       "UIControl: neddleIndex " + std::to_string(neddleIndex) + " has no entry in needleRotations");
        return;
    }
    double angle = needleRotations[neddleIndex] + BIKESelection::BIKEIndex + 5.0;
    Transform& t = needle->transform();
    t.setRotation(slerp(t.rotation(), Quat::fromEuler(0, 0, angle), 0.01));
}

void UIControl::onAppFocus(bool focused) {
    // Only a run being ridden pauses: the pause button is shown exactly then.
    GameObject* button = pauseButton.get();
    if (focused || isLeaving || GamePlayController::isGameEnded || !button || !button->activeInHierarchy()) return;
    picker_->showAllNormal();
    releaseCommon();
    pauseRun();
}

// --- pointer -------------------------------------------------------------------------------

// The picker has clicked and shown the pressed look where the button's row says.
void UIControl::downState(Vec3 pointer) {
    GameObject* obj = picker_->press(pointer);
    pressedPanel_ = {};
    if (!obj) return;
    if (GameObject* end = GameEndMenu.get(); end && obj->transform().isChildOf(end->transform())) {
        pressedPanel_ = end;
        pressedPanelAt_ = end->transform().position();
    }
    const std::string& name = obj->name();
    if (name == "RightMove") {
        isRightPressed = true;
    } else if (name == "LeftMove") {
        isLeftPressed = true;
    } else if (name == "BrakeButton") {
        isBrakesOn = true;
        setEnginePitch(0.6f);
    } else if (name == "NitrousButton") {
        if (NitrousIndicator::NitrousCount > 1) {
            setNitrousOn(true);
            picker_->showLook("NitrousButton", true);
            setEnginePitch(1.2f);
        }
    } else if (name == "pauseIngame") {
        hideTutorialContent();
    }
}

// What every release does besides the normal looks, whatever is under the
// pointer: the pitch goes to 0.8 (not 1.0) on purpose.
void UIControl::releaseCommon() {
    setEnginePitch(0.8f);
    isBrakesOn = false;
}

// A release acts on what is under the pointer now, pressed there or not (the
// run screen has no drag check). The picker has shown the buttons normal
// first, all but nitro and camera.
void UIControl::upState(Vec3 pointer) {
    GameObject* obj = picker_->release(followSlidingPanel(pointer));
    releaseCommon();
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "RightMove") {
        isRightPressed = false;
    } else if (name == "LeftMove") {
        isLeftPressed = false;
    } else if (name == "NitrousButton") {
        picker_->showLook("NitrousButton", false);
        setNitrousOn(false);
        playerBIKEControl::isDoubleSpeed = 1.0f;
    } else if (name == "CameraChangeAngleBtn") {
        picker_->showLook("CameraChangeAngleBtn", false);
        if (BIKECamera* cam = BIKECamera::Static.get()) cam->ChangeCamera();
        else Log::errorOnce("UIControl.BIKECamera", "UIControl: no chase camera to switch");
    } else if (name == "pauseIngame") {
        pauseRun();
    } else if (name == "resume") {
        resumeRun();
    } else if (name == "PlayAgain") {
        retryRun();
    } else if (name == "mainmenu") {
        goHome();
    } else if (name == "fShare") {
        shareBestDistance();
    } else if (name == "moreGames") {
        openMoreGames();
    }
    // "BrakeButton", "Top_player", "Achive": nothing beyond the common steps.
}

void UIControl::RightMoveBtn(std::string state) {
    if (state == "Down") isRightPressed = true;
    else if (state == "Up") isRightPressed = false;
}

void UIControl::LeftMoveBtn(std::string state) {
    if (state == "Down") isLeftPressed = true;
    else if (state == "Up") isLeftPressed = false;
}

// --- run states ------------------------------------------------------------------------------

void UIControl::pauseRun() {
    show(pauseMenu, true);
    show(coinIngameCointainer, false);
    show(speedCanvasBar, false);
    show(distanceInGameContainer, false);
    show(NitrousUiParent, false);
    show(pauseButton, false);
    if (SoundController* s = SoundController::Static.get()) s->StopAllSounds();
    world().clock().setTimeScale(0);
}

void UIControl::resumeRun() {
    world().clock().setTimeScale(1);
    if (SoundController* s = SoundController::Static.get()) s->OnValueChanged_Sound();
    show(pauseButton, true);
    show(pauseMenu, false);
    show(coinIngameCointainer, true);
    show(speedCanvasBar, true);
    show(distanceInGameContainer, true);
    show(NitrousUiParent, true);
}

void UIControl::retryRun() {
    isLeaving = true;
    world().clock().setTimeScale(1);
    GamePlayController::isGameEnded = false;
    show(GameEndMenu, false);
    show(pauseMenu, false);
    after<&UIControl::LoadingBg>(0);
}

void UIControl::LoadingBg() {
    markGameOver();
    show(Loading, true);
    world().scenes().load(world().scenes().activeName());
}

// The menu is requested as "mainMenu"; the scene manager's alias finds "MainMenu".
void UIControl::goHome() {
    isLeaving = true;
    show(Loading, true);
    show(GameEndMenu, false);
    show(pauseMenu, false);
    world().clock().setTimeScale(1);
    markGameOver();
    world().scenes().load("mainMenu");
}

void UIControl::markGameOver() { ShowInterstitialScript1::gameOver = true; }

void UIControl::onGameEnd() {
    show(speedCanvasBar, false);
    show(pauseMenu, false);
    show(coinIngameCointainer, false);
    show(distanceInGameContainer, false);
    show(NitrousUiParent, false);
    show(pauseButton, false);
    show(GlassBreak, true);
    if (MoreSettings::reducedMotion()) showStillDim();
    stopTrafficeCars = true;
    isRightPressed = false;
    isLeftPressed = false;
    if (SoundController* s = SoundController::Static.get()) {
        s->stopSound(SFX::bikeEngine);
        s->playSound(SFX::BIKECrashSound);
        s->playSound(SFX::racerDead);
    }
    show(speedlineParticles, false);
    if (SavedKeys::VibateDevice.get() != 0) Device::vibrate(1000);
}

// Reduced motion: the cracked, tinted glass gives way to a still dim.
void UIControl::showStillDim() {
    GameObject* glass = GlassBreak.get();
    if (!glass) return;
    for (const char* part : {"RedTint", "Cracks"})
        if (Transform* t = glass->transform().find(part)) t->gameObject().setActive(false);
    if (Transform* dim = glass->transform().find("StillDim")) dim->gameObject().setActive(true);
}

// Pays only while the message is hidden; the message hides itself when its
// animation ends (a tween preset with disable-on-complete).
void UIControl::showCoinAwardMessage() {
    GameObject* msg = messageParent.get();
    if (!msg || msg->activeSelf()) return;
    if (Text3D* t = coinMessageText.get()) t->text = "+10";
    if (Text3D* t = coinMessageTextShadow.get()) t->text = "+10";
    GamePlayController::collectedCoinsCounts += 10;
    msg->setActive(true);
}

// --- small helpers ----------------------------------------------------------------------------

// The end panel slides in for 0.7 s and a tap lasts a few frames: between the
// press and the release the button under the finger has moved on. The release
// is then read in the panel's own frame: the pointer shifted by how far the
// panel has moved on the screen since the press. A still panel changes nothing.
Vec3 UIControl::followSlidingPanel(Vec3 pointer) const {
    GameObject* panel = pressedPanel_.get();
    Camera* cam = UICamera.get();
    if (!panel || !cam || !panel->activeInHierarchy()) return pointer;
    Vec3 moved = cam->worldToScreenPoint(panel->transform().position()) - cam->worldToScreenPoint(pressedPanelAt_);
    return {pointer.x + moved.x, pointer.y + moved.y, pointer.z};
}

void UIControl::hideTutorialContent() {
    TiltTuto* tuto = TiltTuto::Instance.get();
    if (!tuto) return;
    if (GameObject* d = tuto->description.get(); d && d->activeSelf()) d->setActive(false);
}

void UIControl::shareBestDistance() {
    if (!Device::networkReachable()) {
        Device::showMessage("Network", "No Internet Access", "OK");
        return;
    }
    if (FacebookLogin* fb = FacebookLogin::Instance.get()) fb->Share();
    else Log::errorOnce("UIControl.FacebookLogin", "UIControl: no social login in this scene; nothing shared");
}

void UIControl::openMoreGames() { ::openMoreGames(world(), "UIControl"); }

void UIControl::setEnginePitch(float pitch) {
    if (SoundController* s = SoundController::Static.get())
        if (AudioSource* engine = s->source(SFX::bikeEngine)) engine->setPitch(pitch);
}
