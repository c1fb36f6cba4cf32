// Demo ball: per-frame motion, a routine and a delayed removal.
#include "app/demo/DemoBall.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace zel;

// Raises the ball a little each frame while a routine counts blinks; enabling starts that routine
// and schedules the removal of the whole object.
void DemoBall::describe(ClassInfo<DemoBall>& info) {
    FIELD(info, DemoBall, speed);
    FIELD(info, DemoBall, lifetime);
    FIELD(info, DemoBall, blinkEvery);
    STATE(info, DemoBall, blinks);
    STATE(info, DemoBall, height);
    STATIC(info, DemoBall, removedCount);
}

void DemoBall::onEnable() {
    destroy(gameObject(), lifetime);
    blink(blinkEvery);
}

void DemoBall::onFrame() {
    double dy = speed * world().clock().frameTime();
    // The step scales with frame time: at speed 1 a 0.02 s frame moves 0.02 units.
    transform().translate({0, dy, 0}, true);
    height += dy;
}

void DemoBall::onDestroy() { ++removedCount; }

Routine DemoBall::blink(float every) {
    while (true) {
        // Waiting first puts the first blink one interval after enabling.
        co_await waitSeconds(every);
        ++blinks;
    }
}
