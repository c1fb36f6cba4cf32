// Test behaviours.
#include "support/Probe.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/core/World.h"

namespace zel::test {

// One list shared by all probes, created on the first call. It is returned by reference, so
// entries stay until a caller clears them.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void registerProbes() {
    BehaviourRegistry::add<Probe>("Probe");
    BehaviourRegistry::add<TimerProbe>("TimerProbe");
    BehaviourRegistry::add<RoutineProbe>("RoutineProbe");
    BehaviourRegistry::add<BindingProbe>("BindingProbe");
    BehaviourRegistry::add<UnloadProbe>("UnloadProbe");
}

void Probe::describe(ClassInfo<Probe>& info) {
    FIELD(info, Probe, activateOnEnable);
    FIELD(info, Probe, deactivateSelfOnEnable);
    FIELD(info, Probe, other);
    FIELD(info, Probe, otherProbe);
    FIELD(info, Probe, number);
    STATE(info, Probe, frames);
    METHOD(info, Probe, ping);
    METHOD(info, Probe, pingInt);
}

// The note comes first, so this probe's "enable" precedes whatever the two switches set off. With
// both set, the other object is shown before this one hides.
void Probe::onEnable() {
    note("enable");
    if (GameObject* g = activateOnEnable.get()) g->setActive(true);
    if (deactivateSelfOnEnable) gameObject().setActive(false);
}

void TimerProbe::describe(ClassInfo<TimerProbe>& info) {
    METHOD(info, TimerProbe, tickA);
    METHOD(info, TimerProbe, tickB);
}

// The count goes up before the hook runs, so the hook sees the current tick included. An empty
// hook is skipped, as calling it would throw.
void TimerProbe::tickA() {
    ++a;
    if (onA) onA(*this);
}

void TimerProbe::tickB() { ++b; }

// With times 3, steps reaches 3 after the third wait and finished is set straight after, with no
// further wait.
Routine RoutineProbe::waitAndCount(double seconds, int times) {
    for (int i = 0; i < times; ++i) {
        co_await waitSeconds(seconds);
        ++steps;
    }
    finished = true;
}

Routine RoutineProbe::everyFrame(int times) {
    for (int i = 0; i < times; ++i) {
        co_await nextFrame();
        ++steps;
    }
    finished = true;
}

// A correct stop leaves steps at 1 and finished false.
Routine RoutineProbe::deactivateOwnObject() {
    co_await nextFrame();
    ++steps;
    gameObject().setActive(false);  // stops this very routine: it must end at its next wait
    co_await nextFrame();
    ++steps;
    finished = true;
}

}  // namespace zel::test
