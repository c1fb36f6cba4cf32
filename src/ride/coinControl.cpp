// Coins: the magnet's enlarged trigger, the flight into the bike, the arrival.
#include "ride/coinControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "ride/NitrousIndicator.h"
#include "ride/playerBIKEControl.h"
#include "services/SoundController.h"

// Each coin listens for the magnet and run-end events while enabled, resizing its trigger or
// destroying itself in response. When the bike sets moveToPlayer, onFrame homes in on the bike's
// published position, then adds nitro, refreshes the gauge, plays the sound and destroys the coin.
void coinControl::describe(zel::ClassInfo<coinControl>& info) {
    STATIC(info, coinControl, isONMagetPower);
    STATE(info, coinControl, box);
    STATE(info, coinControl, originalScale);
    STATE(info, coinControl, moveToPlayer);
    STATE(info, coinControl, thisTrans);
    METHOD(info, coinControl, onMagenetPower);
    METHOD(info, coinControl, offMagenetPower);
    METHOD(info, coinControl, resetSize);
    METHOD(info, coinControl, onGameEnd);
}

void coinControl::onEnable() {
    thisTrans = &gameObject();
    box = get<zel::BoxCollider>();
    // Must be read before the magnet check below, or the enlarged size would be kept as the
    // original.
    if (zel::BoxCollider* b = box.get()) originalScale = b->size;
    magnetOnSub_ = playerBIKEControl::switchOnMagnetPower.subscribe([this] { onMagenetPower(); });
    magnetOffSub_ = playerBIKEControl::switchOFFMagnetPower.subscribe([this] { offMagenetPower(); });
    gameEndedSub_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    // A coin made while the magnet is on starts enlarged.
    if (isONMagetPower) onMagenetPower();
}

void coinControl::onDisable() {
    magnetOnSub_.reset();
    magnetOffSub_.reset();
    gameEndedSub_.reset();
}

void coinControl::onMagenetPower() {
    // The flag is static, so it outlives the coins present now and tells later ones how to start.
    isONMagetPower = true;
    if (zel::BoxCollider* b = box.get()) b->size = {9, 9, 9};
}

void coinControl::offMagenetPower() {
    isONMagetPower = false;
    resetSize();
}

void coinControl::resetSize() {
    if (zel::BoxCollider* b = box.get()) b->size = originalScale;
}

void coinControl::onGameEnd() { destroy(gameObject()); }

void coinControl::onFrame() {
    zel::GameObject* self = thisTrans.get();
    if (!moveToPlayer || !self) return;
    // A fixed distance per frame, not per second: at a low frame rate a coin
    // takes longer to arrive, as intended.
    zel::Vec3 target = playerBIKEControl::thisPosition;
    zel::Vec3 at = self->transform().position();
    zel::Vec3 to = target - at;
    // 2 units per frame normally, 3.6 under a nitro factor of 1.8, so the coin's pace rises with
    // the bike's.
    double step = 2.0 * playerBIKEControl::isDoubleSpeed;
    double len = to.length();
    // Snapping to the target within one step prevents overshoot, and the zero test avoids dividing
    // by zero. From 5 units away at step 2, a still target is reached in three frames: 3, 1, 0.
    self->transform().setPosition(len <= step || len == 0 ? target : at + to * (step / len));
    // Arrival is judged on z alone: a coin level with the bike or behind it counts as collected
    // even if x or y still differs.
    if (self->transform().position().z > target.z) return;  // still ahead of the bike
    // Cleared first, so another frame on this coin cannot award it twice.
    moveToPlayer = false;
    // The limit is tested before adding, so the count can end slightly above 100.
    if (NitrousIndicator::NitrousCount < 100) NitrousIndicator::NitrousCount += 0.3f;
    if (NitrousIndicator* gauge = NitrousIndicator::Static.get()) gauge->UpdateNitrousDisplay();
    if (SoundController* sound = SoundController::Static.get())
        sound->playSound(SoundController::SFX_Sounds::coinHitSound);
    destroy(gameObject());
}
