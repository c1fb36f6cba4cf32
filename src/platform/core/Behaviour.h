// The base of every behaviour: lifecycle hooks with empty defaults, and terse
// access to the object, the world, typed timers, routines, copies and removal.
//
// Hook order and the rules behind them are the World's (see World.h). Timers and
// routines keep running while the behaviour is disabled; they stop when its
// object is deactivated or removed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace zel {

class GameObject;
class Transform;
class World;
struct Contact;   // physics
struct GuiEvent;  // input
struct RoutinePromise;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    virtual void onWake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstActive() {}
    // The four per-frame hooks' defaults note that the class leaves them empty,
    // and the World calls them no more for this behaviour (a few of a scene's
    // hundreds of behaviours fill them). Hazard: an override must not call
    // the default, or it is called no more either.
    virtual void onFrame() { idle_ |= kIdleFrame; }
    virtual void onLateFrame() { idle_ |= kIdleLateFrame; }
    virtual void onPhysicsStep() { idle_ |= kIdlePhysicsStep; }
    virtual void onContact(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onLeftView() {}
    virtual void onGuiEvent(const GuiEvent&) {}
    virtual void onGui() { idle_ |= kIdleGui; }
    virtual void onAppFocus(bool) {}
    virtual void onDestroy() {}
    // Checked after the scene's references are resolved: a non-empty text is a
    // content fault ("what was expected") and fails the load.
    virtual std::string contentFault() const { return {}; }

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    template <class T>
    T* get() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Active in the hierarchy, enabled, and its enable hook has run.
    bool isActiveAndEnabled() const { return enableRan_; }
    bool isRemoved() const { return removed_; }
    const ClassInfoBase& classInfo() const { return *info_; }
    const std::string& className() const;
    // True while the scene this behaviour belongs to is being unloaded.
    bool sceneUnloading() const;

    // --- calls by method -------------------------------------------------------
    template <auto M>
    void after(double delay) {
        schedule(&MethodKey<M>::tag, &trampoline<M>, delay, -1.0);
    }
    template <auto M>
    void repeat(double first, double every) {
        schedule(&MethodKey<M>::tag, &trampoline<M>, first, every);
    }
    // Cancels every pending call of that method on this behaviour.
    template <auto M>
    void cancel() {
        cancelKey(&MethodKey<M>::tag);
    }
    template <auto M>
    bool isPending() const {
        return pendingKey(&MethodKey<M>::tag);
    }
    // The behaviour's own delayed and repeating calls; never routines, tweens or removals.
    void cancelAll();
    // The same by registered method name (as data names them). False if unknown.
    bool afterNamed(std::string_view method, double delay);
    bool repeatNamed(std::string_view method, double first, double every);
    void cancelNamed(std::string_view method);
    bool isPendingNamed(std::string_view method) const;

    // --- objects ---------------------------------------------------------------
    GameObject* instantiate(GameObject& original) const;
    GameObject* instantiate(GameObject& original, const Vec3& position, const Quat& rotation) const;
    void destroy(GameObject& obj) const;
    void destroy(GameObject& obj, double seconds) const;
    void destroy(Behaviour& b) const;

    // --- routines (see Routine.h) ------------------------------------------------
    std::size_t routineCount() const { return routines_.size(); }
    void stopAllRoutines();

private:
    friend class World;
    friend class GameObject;
    friend struct RoutinePromise;
    friend class RoutineRunner;

    using Invoker = void (*)(Behaviour*);
    template <auto M>
    static void trampoline(Behaviour* b) {
        using C = typename MemberFnClass<decltype(M)>::type;
        (static_cast<C*>(b)->*M)();
    }
    template <class F>
    struct MemberFnClass;
    template <class C>
    struct MemberFnClass<void (C::*)()> {
        using type = C;
    };

    void schedule(const void* key, Invoker fn, double delay, double interval);
    void cancelKey(const void* key);
    bool pendingKey(const void* key) const;

    GameObject* object_ = nullptr;
    const ClassInfoBase* info_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool enableRan_ = false;
    bool firstActiveDone_ = false;
    bool firstActiveQueued_ = false;
    bool removed_ = false;  // this behaviour (or its object) is marked for removal
    // Per-frame hooks the class leaves empty (found at their first call).
    enum : std::uint8_t { kIdleFrame = 1, kIdleLateFrame = 2, kIdlePhysicsStep = 4, kIdleGui = 8 };
    std::uint8_t idle_ = 0;
    std::vector<std::coroutine_handle<RoutinePromise>> routines_;
};

}  // namespace zel
