// The run screen: the on-screen buttons and keys that set the run-wide control
// flags the bike reads, nitro and brake, pause/resume/retry/home, the camera
// switch, the speedometer needle, the close-call "+10" award and the reaction
// to the crash. Buttons are 3D colliders in front of the UI camera, picked by
// a ray through the pointer and told apart by their object names.
// Driven by the engine every frame; the bike's gameEnded event reaches onGameEnd.
// The keyboard's keys are the player's (MoreSettings::runKeys); the gamepad's
// stay as they are. Left-handed, brake and nitro swap sides when it wakes.
#pragma once

#include <string>
#include <vector>

#include "menus/MenuPicker.h"
#include "menus/MoreSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace zel {
class Camera;
class Input;
class MeshRenderer;
class Text3D;
}  // namespace zel

class UIControl final : public zel::Behaviour {
public:
    // --- run-wide control flags (process-wide; they outlive a scene) -----------
    static inline zel::Ref<UIControl> Static;
    static inline bool isRightPressed = false;
    static inline bool isLeftPressed = false;
    static inline bool isBrakesOn = false;
    static inline bool stopTrafficeCars = false;

    // --- configured per scene ----------------------------------------------------
    zel::Ref<zel::Camera> UICamera;
    zel::Ref<zel::GameObject> pauseMenu;
    zel::Ref<zel::GameObject> pauseButton;
    zel::Ref<zel::GameObject> coinIngameCointainer;
    zel::Ref<zel::GameObject> distanceInGameContainer;
    zel::Ref<zel::GameObject> speedCanvasBar;
    zel::Ref<zel::GameObject> NitrousUiParent;
    zel::Ref<zel::GameObject> GlassBreak;
    zel::Ref<zel::GameObject> GameEndMenu;
    zel::Ref<zel::GameObject> Loading;
    zel::Ref<zel::GameObject> TutorialParent;
    zel::Ref<zel::GameObject> messageParent;
    zel::Ref<zel::Text3D> coinMessageText;
    zel::Ref<zel::Text3D> coinMessageTextShadow;
    zel::Ref<zel::GameObject> speedoMeterNeedle;  // its transform is what turns
    std::vector<float> needleRotations;           // degrees, by neddleIndex

    // Each texture pair: [0] the normal look, [1] the pressed look (art texture names).
    zel::Ref<zel::MeshRenderer> pauseButtonRenderer;
    std::vector<std::string> pauseButtonTex;
    zel::Ref<zel::MeshRenderer> brakeRenderer;
    std::vector<std::string> brakeButtonTex;
    zel::Ref<zel::MeshRenderer> nitrousButtonRenderer;
    std::vector<std::string> nitrousButton;
    zel::Ref<zel::MeshRenderer> CameraChangeAngleRenderer;
    std::vector<std::string> CameraChangeAngleText;
    zel::Ref<zel::MeshRenderer> reusmeBtnrender;
    std::vector<std::string> reusmeBtnTex;
    zel::Ref<zel::MeshRenderer> replayBtnrender;
    std::vector<std::string> replayBtnTex;
    zel::Ref<zel::MeshRenderer> replyBtnonend;
    std::vector<std::string> replyBtnonendTEx;
    zel::Ref<zel::MeshRenderer> homeBtnrender;
    zel::Ref<zel::MeshRenderer> homeBtnOnend;
    std::vector<std::string> homeBtnTex;
    zel::Ref<zel::MeshRenderer> fbShareBtn;
    std::vector<std::string> fbshareTexture;
    zel::Ref<zel::MeshRenderer> topScoresBtn;
    std::vector<std::string> topScoreTexture;
    zel::Ref<zel::MeshRenderer> achiveBtm;
    std::vector<std::string> achiveBtnTexture;
    zel::Ref<zel::MeshRenderer> moreGamesRender;
    std::vector<std::string> moregamesTex;

    // --- filled at run time --------------------------------------------------------
    int neddleIndex = 0;  // written by the bike every physics step, never here
    zel::Ref<zel::GameObject> NitrousParticle;
    zel::Ref<zel::GameObject> speedlineParticles;
    zel::Ref<zel::GameObject> hit;  // the object of the last pointer ray hit

    static void describe(zel::ClassInfo<UIControl>& info);
    std::string contentFault() const override;

    void onWake() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onAppFocus(bool focused) override;

    void downState(zel::Vec3 pointer);
    void upState(zel::Vec3 pointer);
    void onGameEnd();
    void showCoinAwardMessage();
    void LoadingBg();
    // For scene bindings (keys, gamepad): "Down" sets, "Up" clears, anything else nothing.
    void RightMoveBtn(std::string state);
    void LeftMoveBtn(std::string state);

private:
    MenuPicker::Row pickerRow();
    std::string needleFault() const;
    void releaseCommon();
    void readKeys(const zel::Input& in);
    void readSteerKeys(const zel::Input& in);
    void readPauseAndCameraKeys(const zel::Input& in);
    void showStillDim();
    void mirrorForLeftHand();
    void turnNeedle();
    void setEnginePitch(float pitch);
    void hideTutorialContent();
    void pauseRun();
    void resumeRun();
    void retryRun();
    void goHome();
    void markGameOver();
    void shareBestDistance();
    void openMoreGames();
    zel::Vec3 followSlidingPanel(zel::Vec3 pointer) const;

    bool isLeaving = false;          // retry or home pressed: the scene is about to go
    MoreSettings::RunKeys runKeys_;  // the player's keyboard keys, read when the run screen wakes
    zel::Subscription gameEndedSub_;
    // The end panel where the last press found it, so a tap on it while it
    // slides in is taken where the finger met it (see followSlidingPanel).
    zel::Ref<zel::GameObject> pressedPanel_;
    zel::Vec3 pressedPanelAt_;
    LazyMenuPicker picker_{*this, &UIControl::pickerRow};
};
