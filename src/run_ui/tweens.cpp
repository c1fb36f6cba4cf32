// The thirteen entrance presets. Every position tween works on the local
// position; the presets with an offset jump there first and slide back to
// where the object rested when it was enabled. With reduced motion every
// preset is a short fade where the object ends up (one that hides itself when
// done keeps its own duration, so what waits for it waits as long).
#include "run_ui/tweens.h"

#include "menus/MoreSettings.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "services/SoundController.h"

using namespace zel;

void tweens::describe(ClassInfo<tweens>& info) {
    FIELD(info, tweens, buttonTween);
    FIELD(info, tweens, canDisableOnComplete);
    STATE(info, tweens, startPos);
    METHOD(info, tweens, tweenComplete);
    METHOD(info, tweens, lateDisable);
}

void tweens::onEnable() {
    startPos = transform().localPosition();
    startPreset();
}

void tweens::onDisable() { transform().setLocalPosition(startPos); }

void tweens::tweenComplete() {
    if (canDisableOnComplete) after<&tweens::lateDisable>(0);
}

void tweens::lateDisable() {
    transform().setLocalPosition(startPos);
    gameObject().setActive(false);
}

// Reduced motion: a fade of `time` (or a short one) in place of the movement.
bool tweens::fadeInstead(double time, double delay) {
    if (!MoreSettings::reducedMotion()) return false;
    constexpr double kShortFade = 0.3;
    Tweens::of(world()).fadeFrom(gameObject(), 0.0f,
                                 {.time = canDisableOnComplete ? time : kShortFade,
                                  .delay = delay,
                                  .ease = Ease::CubicInOut,
                                  .onComplete = "tweenComplete"});
    return true;
}

void tweens::slideBack(const Vec3& offset, double time, double delay) {
    if (fadeInstead(time, delay)) return;
    transform().translate(offset);  // along the object's own axes
    Tweens::of(world()).moveTo(
        gameObject(), startPos,
        {.time = time, .delay = delay, .ease = Ease::BackInOut, .local = true, .onComplete = "tweenComplete"});
}

void tweens::startPreset() {
    Tweens& tw = Tweens::of(world());
    GameObject& self = gameObject();
    switch (buttonTween) {
        case Tweenbuttons::inGameEndScroller:
            if (MoreSettings::reducedMotion()) transform().setLocalPosition(Vec3::zero());
            if (fadeInstead(0.5, 0)) break;
            tw.moveTo(self, Vec3::zero(),
                      {.time = 0.5, .ease = Ease::BackInOut, .local = true, .onComplete = "tweenComplete"});
            break;
        case Tweenbuttons::slideToLeftSide: slideBack({-20, 0, 0}, 0.5, 0); break;
        case Tweenbuttons::slideToRightSide: slideBack({20, 0, 0}, 0.5, 0); break;
        case Tweenbuttons::bringToTop: slideBack({0, 40, 0}, 0.7, 0); break;
        case Tweenbuttons::bringToDown: slideBack({0, -40, 0}, 0.7, 0); break;
        case Tweenbuttons::alphaUpside:
            if (MoreSettings::reducedMotion()) {
                Vec3 p = transform().localPosition();
                transform().setLocalPosition({p.x, 0.0, p.z});
            }
            if (SoundController::Static && MoreSettings::reducedMotion())
                SoundController::Static->playSound(SoundController::SFX_Sounds::menuSwipe);
            if (fadeInstead(1.0, 0)) break;
            tw.fadeFrom(self, 0.0f, {.time = 1.0, .ease = Ease::CubicInOut, .onComplete = "tweenComplete"});
            tw.moveAxisTo(self, Axis::Y, 0.0,
                          {.time = 1.0, .ease = Ease::BackInOut, .local = true, .onComplete = "tweenComplete"});
            // A panel shown where no sound controller exists slides in silently.
            if (SoundController::Static) SoundController::Static->playSound(SoundController::SFX_Sounds::menuSwipe);
            break;
        case Tweenbuttons::bringToTop_01: slideBack({0, 40, 0}, 0.7, 0); break;
        case Tweenbuttons::bringToTop_02: slideBack({0, 40, 0}, 0.7, 0.1); break;
        case Tweenbuttons::bringToTop_03: slideBack({0, 40, 0}, 0.7, 0.2); break;
        case Tweenbuttons::bringToTop_04: slideBack({0, 40, 0}, 0.7, 0.3); break;
        case Tweenbuttons::bringToTop_05: slideBack({0, 40, 0}, 0.7, 0.4); break;
        case Tweenbuttons::slideToRightSide_01: slideBack({40, 0, 0}, 0.5, 1.2); break;
        case Tweenbuttons::IconScaleLoop:
            // Scales once and stays; no completion call, so it never hides itself.
            if (MoreSettings::reducedMotion()) {
                transform().setLocalScale({3.5, 3.5, 3.5});
                tw.fadeFrom(self, 0.0f, {.time = 0.3, .ease = Ease::CubicInOut});
                break;
            }
            tw.scaleTo(self, {3.5, 3.5, 3.5}, {.time = 1.0, .ease = Ease::ExpoOut});
            break;
    }
}
