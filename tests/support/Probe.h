// Small behaviours for engine tests: Probe records every lifecycle hook as
// "object:hook" in one shared journal and can be told to act inside its hooks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/time/Routine.h"

namespace zel::test {

std::vector<std::string>& journal();
void registerProbes();

class Probe final : public Behaviour {
public:
    Ref<GameObject> activateOnEnable;  // shown from this probe's onEnable
    bool deactivateSelfOnEnable = false;
    Ref<GameObject> other;  // any reference, for copy remapping
    Ref<Probe> otherProbe;
    int number = 0;

    static void describe(ClassInfo<Probe>& info);
    void onWake() override { note("wake"); }
    void onEnable() override;
    void onDisable() override { note("disable"); }
    void onFirstActive() override { note("first"); }
    void onDestroy() override { note("destroy"); }
    void ping() { note("ping"); }
    void pingInt(int v) { note("pingInt " + std::to_string(v)); }

    int frames = 0;
    void onFrame() override { ++frames; }

private:
    void note(const std::string& hook) const { journal().push_back(gameObject().name() + ":" + hook); }
};

// Counts how its timers fire; the test drives what happens inside them.
class TimerProbe final : public Behaviour {
public:
    static void describe(ClassInfo<TimerProbe>& info);
    void tickA();
    void tickB();
    int a = 0, b = 0;
    std::function<void(TimerProbe&)> onA;  // test hook run inside tickA
};

// A routine that waits and counts.
class RoutineProbe final : public Behaviour {
public:
    Routine waitAndCount(double seconds, int times);
    Routine everyFrame(int times);
    Routine deactivateOwnObject();
    int steps = 0;
    bool finished = false;
};

// Holds a binding, as buttons and keys do.
class BindingProbe final : public Behaviour {
public:
    Binding onPress;
    static void describe(ClassInfo<BindingProbe>& info) { FIELD(info, BindingProbe, onPress); }
};

// Records whether its disable hook ran while its scene was unloading.
class UnloadProbe final : public Behaviour {
public:
    static inline bool sawUnloading = false;
    void onDisable() override { sawUnloading = sceneUnloading(); }
};

}  // namespace zel::test
