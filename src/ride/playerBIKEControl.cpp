// The player's bike: riding, steering, pickups and the crash.
#include "ride/playerBIKEControl.h"

#include <cmath>
#include <string>

#include "menus/MoreSettings.h"
#include "menus/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/RideFeel.h"
#include "ride/RunFigures.h"
#include "ride/SpeedBarControll.h"
#include "ride/coinControl.h"
#include "run_ui/UIControl.h"
#include "services/SoundController.h"

using Sfx = SoundController::SFX_Sounds;

namespace {

bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

SoundController* sound() {
    SoundController* s = SoundController::Static.get();
    if (!s) zel::Log::errorOnce("playerBIKEControl.sound", "playerBIKEControl: no sound controller in the scene");
    return s;
}

UIControl* runScreen() {
    UIControl* ui = UIControl::Static.get();
    if (!ui) zel::Log::errorOnce("playerBIKEControl.ui", "playerBIKEControl: no run screen in the scene");
    return ui;
}

void setNeedle(int index) {
    if (UIControl* ui = runScreen()) ui->neddleIndex = index;
}

// Reduced motion: no speed lines (hiding them always goes through).
void showSpeedParticle(bool on) {
    if (on && MoreSettings::reducedMotion()) return;
    if (UIControl* ui = runScreen())
        if (zel::GameObject* p = ui->NitrousParticle.get()) p->setActive(on);
}

// Spherical interpolation of 3-vectors: the direction turns through t of the
// angle between them and the length moves t of the way. Where either is zero
// or both point the same way it is the plain blend; exactly opposite vectors
// turn about an axis perpendicular to the first (only x is used).
zel::Vec3 slerpVector(const zel::Vec3& a, const zel::Vec3& b, double t) {
    double la = a.length(), lb = b.length();
    if (la < 1e-12 || lb < 1e-12) return zel::lerp(a, b, t);
    zel::Vec3 na = a / la, nb = b / lb;
    double d = zel::clamp(zel::dot(na, nb), -1.0, 1.0);
    if (d > 1.0 - 1e-12) return zel::lerp(a, b, t);
    zel::Vec3 axis = zel::cross(na, nb);
    if (axis.length() < 1e-9) {
        axis = zel::cross(na, zel::Vec3::up());
        if (axis.length() < 1e-9) axis = zel::cross(na, zel::Vec3::right());
    }
    axis = axis.normalized();
    double angle = std::acos(d) * t;
    // Rodrigues: na turned by angle about the unit axis (which is perpendicular to it).
    zel::Vec3 dir = na * std::cos(angle) + zel::cross(axis, na) * std::sin(angle);
    return dir * (la + (lb - la) * t);
}

// Active parts in hierarchy order, the object itself first; the last match wins.
void findEffect(zel::GameObject& obj, zel::Ref<zel::GameObject>& out) {
    if (!obj.activeInHierarchy()) return;
    if (contains(obj.name(), "Effect")) out = &obj;
    for (zel::Transform* child : obj.transform().children()) findEffect(child->gameObject(), out);
}

}  // namespace

void playerBIKEControl::describe(zel::ClassInfo<playerBIKEControl>& info) {
    STATIC(info, playerBIKEControl, isDoubleSpeed);
    STATIC(info, playerBIKEControl, thisPosition);
    STATIC(info, playerBIKEControl, moveHorizontal);
    STATIC(info, playerBIKEControl, isUsingNitrous);
    FIELD(info, playerBIKEControl, turnSpeed);
    FIELD(info, playerBIKEControl, carSpeed);
    FIELD(info, playerBIKEControl, limits);
    FIELD(info, playerBIKEControl, wheelObjs);
    FIELD(info, playerBIKEControl, wheelSpeed);
    FIELD(info, playerBIKEControl, magnetPowerTime);
    FIELD(info, playerBIKEControl, particleParent);
    FIELD(info, playerBIKEControl, backAnchor);
    FIELD(info, playerBIKEControl, currentState);
    STATE(info, playerBIKEControl, thisTrans);
    STATE(info, playerBIKEControl, bikeScript);
    STATE(info, playerBIKEControl, rotateDir);
    STATE(info, playerBIKEControl, myXpostion);
    STATE(info, playerBIKEControl, brakeSpeed);
    STATE(info, playerBIKEControl, isbikefalldown);
    METHOD(info, playerBIKEControl, LiveUpdate);
    METHOD(info, playerBIKEControl, playerIFixedUpdate);
    METHOD(info, playerBIKEControl, showNitrousParticle);
    METHOD(info, playerBIKEControl, hideNitrousParticle);
    METHOD(info, playerBIKEControl, bringBikeToGround);
    METHOD(info, playerBIKEControl, EndMagnetPower);
    METHOD(info, playerBIKEControl, switchoffmagnet);
}

std::string playerBIKEControl::contentFault() const {
    if (limits.size() != 2) return "limits: two entries, the lowest and the highest x of the bike";
    if (limits[0] > limits[1]) return "limits: the lowest x first";
    if (!get<zel::RigidBody>()) return "a RigidBody on the bike object (it is driven by velocity)";
    if (!contains(gameObject().tag(), "Player")) return "tag: one that contains \"Player\"";
    return {};
}

void playerBIKEControl::onEnable() {
    rotateDir = zel::Random::range(-4, 3) < 1 ? -1.0f : 1.0f;  // -1 five times in eight
    thisTrans = &gameObject();
    // The run's first frame has no physics step yet, and the run controller turns
    // thisPosition into the distance on it: publish this bike's own position now,
    // not whatever the last run left (a retry would pass rivals it never reached).
    thisPosition = transform().position();
    // The last active part whose name contains "Effect" becomes the nitro flame.
    findEffect(gameObject(), particleParent);
    isDoubleSpeed = 1.0f;
    zel::Camera* cam = zel::Camera::main(world());
    BIKECamera* chase = cam ? cam->gameObject().get<BIKECamera>() : nullptr;
    bikeScript = chase;
    if (chase) chase->targetTrans = &gameObject();
    else zel::Log::errorOnce("playerBIKEControl.camera", "playerBIKEControl: no chase camera on the main camera");
}

void playerBIKEControl::onPhysicsStep() {
    switch (currentState) {
        case playerstates::playerLive:
            LiveUpdate();
            playerIFixedUpdate();
            break;
        case playerstates::Playerdead:
            if (isbikefalldown) fallDown();
            break;
        default: break;
    }
}

// Runs every riding step, not only on a change, so the engine pitch is back to
// 1 at the next step whenever nitro is not burning.
void playerBIKEControl::LiveUpdate() {
    if (isDoubleSpeed != 1.0f) {
        showNitrousParticle();
    } else {
        hideNitrousParticle();
        setNeedle(0);
    }
}

void playerBIKEControl::showNitrousParticle() {
    if (zel::GameObject* p = particleParent.get()) p->setActive(true);
    if (SoundController* s = sound()) s->BoosterSound(true);
    setNeedle(2);
    showSpeedParticle(true);
    isUsingNitrous = true;
}

void playerBIKEControl::hideNitrousParticle() {
    if (zel::GameObject* p = particleParent.get()) p->setActive(false);
    SoundController* s = sound();
    if (s)
        if (zel::AudioSource* engine = s->source(Sfx::bikeEngine)) engine->pitch = 1.0f;
    isUsingNitrous = false;
    if (s) s->BoosterSound(false);
    showSpeedParticle(false);
}

void playerBIKEControl::playerIFixedUpdate() {
    auto* body = get<zel::RigidBody>();
    if (!body) {
        zel::Log::errorOnce("playerBIKEControl.body", "playerBIKEControl: the bike has no rigid body");
        return;
    }
    thisPosition = body->position();
    if (UIControl::isBrakesOn) {
        brakeSpeed = 0.75f;
        setNeedle(1);
    } else {
        brakeSpeed = 1.0f;
    }
    // Left wins when both are held.
    double target = UIControl::isLeftPressed ? -1.0 : (UIControl::isRightPressed ? 1.0 : 0.0);
    // 15 % of the remaining way per physics step (not per second), as tuned.
    myXpostion = slerpVector(myXpostion, {target, 0, 0}, 0.15);
    moveHorizontal = static_cast<float>(myXpostion.x);
    double step = world().clock().frameTime();
    for (const auto& wheel : wheelObjs)
        if (zel::GameObject* w = wheel.get()) w->transform().rotate({-(wheelSpeed * step), 0, 0});
    SpeedBarControll* speedo = SpeedBarControll::Instance.get();
    if (speedo) {
        float forward = carSpeed * isDoubleSpeed * speedo->breakSpeed * brakeSpeed;
        body->setVelocity({moveHorizontal * turnSpeed, 0, forward});
    } else {
        zel::Log::errorOnce("playerBIKEControl.speedo", "playerBIKEControl: no speedometer in the scene");
    }
    if (limits.size() < 2) return;
    zel::Vec3 p = body->position();
    // Held at height 0 whatever pushed it: bumps and ramps are undone at the next step.
    body->setPosition({zel::clamp(p.x, limits[0], limits[1]), 0, p.z});
}

void playerBIKEControl::onTriggerEnter(const zel::Contact& c) {
    zel::GameObject& other = *c.gameObject;
    if (contains(other.tag(), "coin")) {
        if (auto* coin = other.get<coinControl>()) coin->moveToPlayer = true;
        // The coin's own trigger goes, so it is not counted twice; the coin flies on.
        if (c.collider) destroy(*c.collider);
        ++GamePlayController::collectedCoinsCounts;
        ++RunFigures::coinsTaken;
        return;
    }
    if (contains(other.name(), "Magnet")) {
        destroy(other);
        ++RunFigures::magnetsTaken;
        switchOnMagnetPower.raise();
        // A second magnet does not extend the first: each pickup ends the magnet on its own timer.
        after<&playerBIKEControl::EndMagnetPower>(magnetPowerTime + SavedKeys::MagnetCount.get());
        if (SoundController* s = sound()) s->playSound(Sfx::Powerup);
        return;
    }
    if (contains(other.name(), "InstantNitrous")) {
        destroy(other);
        NitrousIndicator::NitrousCount += 30;  // no cap here: the gauge clamps only while burning
        if (NitrousIndicator* gauge = NitrousIndicator::Static.get()) gauge->UpdateNitrousDisplay();
        else zel::Log::errorOnce("playerBIKEControl.gauge", "playerBIKEControl: no nitro gauge in the scene");
        if (SoundController* s = sound()) s->playSound(Sfx::Powerup);
    }
}

void playerBIKEControl::onContact(const zel::Contact& c) {
    // Handled once: only a riding bike crashes, even when two vehicles touch it in one step.
    if (currentState != playerstates::playerLive) return;
    if (!contains(c.tag(), "trafficCar")) return;
    crash(*c.gameObject);
    if (c.thisCollider) c.thisCollider->setEnabled(false);
    else if (auto* own = get<zel::BoxCollider>()) own->setEnabled(false);
    showSpeedParticle(false);
}

// Steps 1 to 9 of the crash; the caller disables the collider and the speed particle.
void playerBIKEControl::crash(zel::GameObject& vehicle) {
    auto* body = get<zel::RigidBody>();
    wheelSpeed = carSpeed = turnSpeed = 0;
    isDoubleSpeed = 0;
    if (body) body->setVelocity({});
    isDoubleSpeed = 1;
    GamePlayController::isGameEnded = true;
    RunFigures::crashed = true;
    RunFigures::crashTime = world().clock().time() - RunFigures::runStartTime;
    RunFigures::crashFrame = static_cast<std::int64_t>(world().clock().frameCount());
    gameEnded.raise();
    zel::Tweens& tweens = zel::Tweens::of(world());
    if (zel::Camera* cam = zel::Camera::main(world()); cam && RideFeel::motionEffects())
        tweens.shakePosition(cam->gameObject(), {1, 1, 1}, {.time = 0.6});
    if (body) {
        body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    }
    zel::sendMessage(vehicle, "StopCar");
    tweens.rotateTo(vehicle, {0, 25.0 * zel::Random::range(-1, 1), 0}, {.time = 1.0});
    currentState = playerstates::Playerdead;
    if (SoundController* s = sound()) s->BoosterSound(false);
}

// The rear part tumbles off: under nitro it flips up and ahead first, then
// (after bringBikeToGround) falls sideways like an ordinary crash.
void playerBIKEControl::fallDown() {
    isbikefalldown = false;
    zel::GameObject* rear = backAnchor.get();
    if (!rear) {
        zel::Log::errorOnce("playerBIKEControl.backAnchor", "playerBIKEControl: backAnchor is missing");
        return;
    }
    zel::Tweens& tweens = zel::Tweens::of(world());
    double r = rotateDir;
    zel::Vec3 p = transform().position();
    if (isUsingNitrous) {
        tweens.rotateTo(*rear, {180 * r, 0, 0}, {.time = 1.0});
        tweens.moveTo(*rear, p + zel::Vec3{10 * r, 15, 40}, {.time = 2.0});
        after<&playerBIKEControl::bringBikeToGround>(0.3);
    } else {
        tweens.rotateTo(*rear, {0, 50 * r, 70 * r}, {.time = 1.0});
        tweens.moveTo(*rear, p + zel::Vec3{10 * r, 0, 40}, {.time = 2.0});
    }
}

void playerBIKEControl::bringBikeToGround() {
    if (zel::GameObject* rear = backAnchor.get())
        zel::Tweens::of(world()).moveTo(*rear, transform().position() + zel::Vec3{0, 90.0 * rotateDir, 60},
                                        {.time = 1.5});
    isbikefalldown = true;
    isUsingNitrous = false;
}

// Not cancelled by the crash: it may still fire after the run and raise an event nobody hears.
void playerBIKEControl::EndMagnetPower() { switchOFFMagnetPower.raise(); }

void playerBIKEControl::switchoffmagnet() { switchOFFMagnetPower.raise(); }
