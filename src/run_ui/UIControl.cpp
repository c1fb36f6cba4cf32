// The run screen. Every frame: pointer press and release on the buttons (a ray
// from the UI camera, a switch on the hit object's name), the nitro and brake
// keys, then the speedometer needle. The bike's crash arrives as gameEnded.
//
// The control flags are statics read by the bike in the physics step; the
// engine pitch is written straight into the sound controller's engine source.
#include "run_ui/UIControl.h"

#include <string_view>

#include "menus/BIKESelection.h"
#include "platform/core/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/Services.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/SpeedBarControll.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/TiltTuto.h"
#include "services/FacebookLogin.h"
#include "services/ShowInterstitialScript1.h"
#include "services/SoundController.h"

using namespace zel;

namespace {
constexpr double kPickRange = 500.0;
using SFX = SoundController::SFX_Sounds;

// Nitro and brake keys; the gamepad buttons do what the keys do.
constexpr std::string_view kNitroKeys[] = {"Up", "RightControl", "GamepadA", "GamepadRightShoulder"};
constexpr std::string_view kBrakeKeys[] = {"Down", "Space", "GamepadB", "GamepadLeftShoulder"};

template <std::size_t N>
bool anyWentDown(const Input& in, const std::string_view (&keys)[N]) {
    for (auto k : keys)
        if (in.keyWentDown(k)) return true;
    return false;
}
template <std::size_t N>
bool anyWentUp(const Input& in, const std::string_view (&keys)[N]) {
    for (auto k : keys)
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
        {"pauseMenu", &pauseMenu}, {"pauseButton", &pauseButton},
        {"coinIngameCointainer", &coinIngameCointainer}, {"distanceInGameContainer", &distanceInGameContainer},
        {"speedCanvasBar", &speedCanvasBar}, {"NitrousUiParent", &NitrousUiParent},
        {"GlassBreak", &GlassBreak}, {"GameEndMenu", &GameEndMenu}, {"Loading", &Loading},
        {"TutorialParent", &TutorialParent}, {"messageParent", &messageParent},
        {"speedoMeterNeedle", &speedoMeterNeedle}};
    for (const auto& [name, ref] : objects)
        if (!*ref) return std::string(name) + ": expected a scene object";
    if (!coinMessageText || !coinMessageTextShadow) return "coinMessageText, coinMessageTextShadow: expected Text3D objects";
    if (needleRotations.size() < 3)
        return "needleRotations: expected at least three angles (riding, braking, nitro), got " +
               std::to_string(needleRotations.size());
    const std::tuple<const char*, const Ref<MeshRenderer>*, const std::vector<std::string>*> buttons[] = {
        {"pauseButtonRenderer", &pauseButtonRenderer, &pauseButtonTex},
        {"brakeRenderer", &brakeRenderer, &brakeButtonTex},
        {"nitrousButtonRenderer", &nitrousButtonRenderer, &nitrousButton},
        {"CameraChangeAngleRenderer", &CameraChangeAngleRenderer, &CameraChangeAngleText},
        {"reusmeBtnrender", &reusmeBtnrender, &reusmeBtnTex},
        {"replayBtnrender", &replayBtnrender, &replayBtnTex},
        {"replyBtnonend", &replyBtnonend, &replyBtnonendTEx},
        {"homeBtnrender", &homeBtnrender, &homeBtnTex},
        {"homeBtnOnend", &homeBtnOnend, &homeBtnTex},
        {"fbShareBtn", &fbShareBtn, &fbshareTexture},
        {"topScoresBtn", &topScoresBtn, &topScoreTexture},
        {"achiveBtm", &achiveBtm, &achiveBtnTexture},
        {"moreGamesRender", &moreGamesRender, &moregamesTex}};
    ArtLibrary& art = ArtLibrary::of(world());
    for (const auto& [name, renderer, pair] : buttons) {
        if (!*renderer) return std::string(name) + ": expected an object with a MeshRenderer";
        if (pair->size() != 2) return std::string(name) + ": its texture pair needs two names (normal, pressed)";
        for (const std::string& t : *pair)
            if (!art.hasTexture(t)) return std::string(name) + ": no texture named \"" + t + "\"";
    }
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

void UIControl::onEnable() {
    Static = this;
    gameEndedSub_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    show(TutorialParent, true);
    NitrousParticle = world().findByTag("SpeedParticle");
    speedlineParticles = world().findByTag("InGameParticle");
}

void UIControl::onDisable() { gameEndedSub_.reset(); }

void UIControl::onFrame() {
    Input& in = Input::of(world());
    if (in.pointerWentDown()) downState({in.pointerPosition().x, in.pointerPosition().y, 0});
    if (in.pointerWentUp()) upState({in.pointerPosition().x, in.pointerPosition().y, 0});
    readKeys(in);
    turnNeedle();
}

// Works whatever the time scale, also while paused.
void UIControl::readKeys(const Input& in) {
    if (anyWentUp(in, kNitroKeys)) {
        setNitrousOn(false);
        playerBIKEControl::isDoubleSpeed = 1.0f;
        setEnginePitch(1.0f);
        showPressed(nitrousButtonRenderer, nitrousButton, false);
    }
    if (anyWentDown(in, kNitroKeys) && NitrousIndicator::NitrousCount > 1) {
        setNitrousOn(true);
        showPressed(nitrousButtonRenderer, nitrousButton, true);
        setEnginePitch(1.2f);
    }
    if (anyWentDown(in, kBrakeKeys)) {
        isBrakesOn = true;
        showPressed(brakeRenderer, brakeButtonTex, true);
        setEnginePitch(0.8f);
    }
    if (anyWentUp(in, kBrakeKeys)) {
        isBrakesOn = false;
        showPressed(brakeRenderer, brakeButtonTex, false);
        setEnginePitch(1.0f);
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
        Log::errorOnce("UIControl.neddleIndex", "UIControl: neddleIndex " + std::to_string(neddleIndex) +
                                                    " has no entry in needleRotations");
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
    releaseCommon();
    pauseRun();
}

// --- pointer -------------------------------------------------------------------------------

GameObject* UIControl::pick(const Vec3& pointer) {
    Camera* cam = UICamera.get();
    if (!cam) {
        Log::errorOnce("UIControl.UICamera", "UIControl: UICamera is gone");
        return nullptr;
    }
    GameObject* obj = pickAt(world(), *cam, pointer.x, pointer.y, kPickRange);
    hit = obj;
    return obj;
}

void UIControl::downState(Vec3 pointer) {
    GameObject* obj = pick(pointer);
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "RightMove") {
        isRightPressed = true;
    } else if (name == "LeftMove") {
        isLeftPressed = true;
    } else if (name == "BrakeButton") {
        isBrakesOn = true;
        showPressed(brakeRenderer, brakeButtonTex, true);
        setEnginePitch(0.6f);
    } else if (name == "NitrousButton") {
        if (NitrousIndicator::NitrousCount > 1) {
            setNitrousOn(true);
            showPressed(nitrousButtonRenderer, nitrousButton, true);
            setEnginePitch(1.2f);
        }
    } else if (name == "CameraChangeAngleBtn") {
        showPressed(CameraChangeAngleRenderer, CameraChangeAngleText, true);
    } else if (name == "pauseIngame") {
        showPressed(pauseButtonRenderer, pauseButtonTex, true);
        playClick();
        hideTutorialContent();
    } else if (name == "resume") {
        showPressed(reusmeBtnrender, reusmeBtnTex, true);
        playClick();
    } else if (name == "PlayAgain") {
        // Both retry buttons share the name, so both show pressed, whichever was hit.
        showPressed(replayBtnrender, replayBtnTex, true);
        showPressed(replyBtnonend, replyBtnonendTEx, true);
        playClick();
    } else if (name == "mainmenu") {
        showPressed(homeBtnrender, homeBtnTex, true);
        showPressed(homeBtnOnend, homeBtnTex, true);
        playClick();
    } else if (name == "fShare") {
        playClick();
        showPressed(fbShareBtn, fbshareTexture, true);
    } else if (name == "Top_player") {
        playClick();
        showPressed(topScoresBtn, topScoreTexture, true);
    } else if (name == "Achive") {
        playClick();
        showPressed(achiveBtm, achiveBtnTexture, true);
    } else if (name == "moreGames") {
        playClick();
        showPressed(moreGamesRender, moregamesTex, true);
    }
}

// What every release does, whatever is under the pointer. The nitro and camera
// buttons are not reset here, and the pitch goes to 0.8 (not 1.0) on purpose.
void UIControl::releaseCommon() {
    showPressed(homeBtnrender, homeBtnTex, false);
    showPressed(homeBtnOnend, homeBtnTex, false);
    showPressed(replayBtnrender, replayBtnTex, false);
    showPressed(reusmeBtnrender, reusmeBtnTex, false);
    showPressed(pauseButtonRenderer, pauseButtonTex, false);
    showPressed(brakeRenderer, brakeButtonTex, false);
    showPressed(moreGamesRender, moregamesTex, false);
    showPressed(fbShareBtn, fbshareTexture, false);
    showPressed(topScoresBtn, topScoreTexture, false);
    showPressed(achiveBtm, achiveBtnTexture, false);
    showPressed(replyBtnonend, replyBtnonendTEx, false);
    setEnginePitch(0.8f);
    isBrakesOn = false;
}

// A release acts on what is under the pointer now, pressed there or not (the
// run screen has no drag check).
void UIControl::upState(Vec3 pointer) {
    releaseCommon();
    GameObject* obj = pick(pointer);
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "RightMove") {
        isRightPressed = false;
    } else if (name == "LeftMove") {
        isLeftPressed = false;
    } else if (name == "NitrousButton") {
        showPressed(nitrousButtonRenderer, nitrousButton, false);
        setNitrousOn(false);
        playerBIKEControl::isDoubleSpeed = 1.0f;
    } else if (name == "CameraChangeAngleBtn") {
        showPressed(CameraChangeAngleRenderer, CameraChangeAngleText, false);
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

void UIControl::markGameOver() {
    if (ShowInterstitialScript1::Instance) ShowInterstitialScript1::gameOver = true;
}

void UIControl::onGameEnd() {
    show(speedCanvasBar, false);
    show(pauseMenu, false);
    show(coinIngameCointainer, false);
    show(distanceInGameContainer, false);
    show(NitrousUiParent, false);
    show(pauseButton, false);
    show(GlassBreak, true);
    stopTrafficeCars = true;
    isRightPressed = false;
    isLeftPressed = false;
    if (SoundController* s = SoundController::Static.get()) {
        s->stopSound(SFX::bikeEngine);
        s->playSound(SFX::BIKECrashSound);
        s->playSound(SFX::racerDead);
    }
    show(speedlineParticles, false);
    if (Prefs::getInt("VibateDevice", 0) != 0) Device::vibrate(1000);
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

// The address is a setting of the outside services (content/settings.json,
// overridden from the data folder).
void UIControl::openMoreGames() {
    Services* services = Services::find(world());
    std::string link = services ? services->settings().links.moreGames
                                : loadServiceSettings(world().scenes().contentDir(), dataDirectory().string()).links.moreGames;
    if (link.empty()) {
        Log::errorOnce("UIControl.moreGames", "UIControl: no more-games link in the settings");
        return;
    }
    Device::openLink(link);
}

void UIControl::showPressed(const Ref<MeshRenderer>& r, const std::vector<std::string>& pair, bool pressed) {
    MeshRenderer* mr = r.get();
    std::size_t i = pressed ? 1 : 0;
    if (!mr || pair.size() <= i) return;
    mr->material(0).mainTexture = ArtLibrary::of(world()).texture(pair[i]);
}

void UIControl::setEnginePitch(float pitch) {
    if (SoundController* s = SoundController::Static.get())
        if (AudioSource* engine = s->source(SFX::bikeEngine)) engine->setPitch(pitch);
}

void UIControl::playClick() {
    if (SoundController* s = SoundController::Static.get()) s->playSound(SFX::clickSound);
}
