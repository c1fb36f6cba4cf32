// Demo spawner: timers, a template copy and an event.
#include "app/demo/DemoSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace zel;

// Copies the template on a repeating timer until a second timer ends the run of spawns. Enabling
// starts both timers and disabling cancels them. Each copy is counted, then announced through the
// static event, so listeners need no reference to the spawner.
void DemoSpawner::describe(ClassInfo<DemoSpawner>& info) {
    FIELD(info, DemoSpawner, ballTemplate);
    FIELD(info, DemoSpawner, interval);
    FIELD(info, DemoSpawner, spawnFor);
    FIELD(info, DemoSpawner, spread);
    STATE(info, DemoSpawner, spawned);
    STATE(info, DemoSpawner, spawning);
    STATIC(info, DemoSpawner, Instance);
    METHOD(info, DemoSpawner, spawnOne);
    METHOD(info, DemoSpawner, stopSpawning);
}

std::string DemoSpawner::contentFault() const {
    if (!ballTemplate) return "ballTemplate set to the ball to copy";
    if (interval <= 0) return "interval > 0";
    return {};
}

void DemoSpawner::onWake() { Instance = this; }

void DemoSpawner::onEnable() {
    spawning = true;
    // The first ball comes one interval after enabling; with 0.5 and a spawnFor of 6 that makes
    // about twelve.
    repeat<&DemoSpawner::spawnOne>(interval, interval);
    after<&DemoSpawner::stopSpawning>(spawnFor);
}

void DemoSpawner::onDisable() { cancelAll(); }

void DemoSpawner::spawnOne() {
    GameObject* tpl = ballTemplate.get();
    if (!tpl) {
        // The template can disappear after the load check, and this runs on every tick, hence an
        // error logged once.
        Log::errorOnce("DemoSpawner.ballTemplate", "DemoSpawner: ballTemplate is gone");
        return;
    }
    double x = Random::range(-spread, spread);
    instantiate(*tpl, transform().position() + Vec3{x, 0, 0}, Quat::identity());
    ++spawned;
    // Raised after the count, so the first ball is announced as 1.
    spawnedOne.raise(spawned);
}

void DemoSpawner::stopSpawning() {
    // Both calls of the repeat go at once: the method is the key.
    cancel<&DemoSpawner::spawnOne>();
    spawning = false;
    Log::debug("Demo: spawner stopped after " + std::to_string(spawned) + " balls");
}
