// Demo announcer: an event subscription, a counting routine, a quit timer.
#include "app/demo/DemoAnnouncer.h"

#include "app/demo/DemoSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace zel;

// Counts the balls the spawner announces while a countdown routine logs on its own; enabling
// starts both, and a positive quitAfter also sets the timer that ends the run through finish.
void DemoAnnouncer::describe(ClassInfo<DemoAnnouncer>& info) {
    FIELD(info, DemoAnnouncer, quitAfter);
    FIELD(info, DemoAnnouncer, countdownFrom);
    STATE(info, DemoAnnouncer, heard);
    STATE(info, DemoAnnouncer, counted);
    METHOD(info, DemoAnnouncer, finish);
}

void DemoAnnouncer::onEnable() {
    sub_ = DemoSpawner::spawnedOne.subscribe([this](int n) { heardBall(n); });
    countdown(countdownFrom);
    if (quitAfter > 0) after<&DemoAnnouncer::finish>(quitAfter);
}

// The callback captures this, so the subscription must not outlast the enabled state.
void DemoAnnouncer::onDisable() { sub_.reset(); }

void DemoAnnouncer::heardBall(int n) {
    ++heard;
    Log::debug("Demo: ball " + std::to_string(n));
}

Routine DemoAnnouncer::countdown(int from) {
    // From 3 it logs 3, 2, 1 a second apart and then "go"; zero or a negative start goes straight
    // to "go".
    for (int i = from; i > 0; --i) {
        Log::debug("Demo: " + std::to_string(i));
        ++counted;
        co_await waitSeconds(1.0);
    }
    Log::debug("Demo: go");
}

void DemoAnnouncer::finish() {
    Log::debug("Demo: done after " + std::to_string(heard) + " balls");
    world().quit();
}
