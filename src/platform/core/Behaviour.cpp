// Behaviour: timers, copies, removal and routines, forwarded to the World.
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Routine.h"

namespace zel {

Behaviour::~Behaviour() {
    for (auto h : routines_) h.destroy();
    routines_.clear();
}

Transform& Behaviour::transform() const { return object_->transform(); }
World& Behaviour::world() const { return object_->world(); }
const std::string& Behaviour::className() const { return info_->name(); }
bool Behaviour::sceneUnloading() const { return object_->world().unloading(); }

void Behaviour::setEnabled(bool on) { world().setEnabled(*this, on); }

void Behaviour::schedule(const void* key, Invoker fn, double delay, double interval) {
    if (removed_) return;
    World& w = world();
    w.scheduler().add(this, key, fn, w.clock().time() + (delay < 0 ? 0 : delay), interval);
}

void Behaviour::cancelKey(const void* key) { world().scheduler().cancel(this, key); }
bool Behaviour::pendingKey(const void* key) const { return object_->world().scheduler().pending(this, key); }
void Behaviour::cancelAll() { world().scheduler().cancel(this, nullptr); }

namespace {
// Named calls go through the method table; only methods without an argument can be timed.
const MethodInfo* timedMethod(const Behaviour& b, std::string_view name) {
    const MethodInfo* m = b.classInfo().findMethod(name);
    if (!m || m->arg != ArgType::None) {
        Log::errorOnce(b.className() + "." + std::string(name),
                       b.className() + ": no method \"" + std::string(name) + "\" without arguments to call by name");
        return nullptr;
    }
    return m;
}
}  // namespace

bool Behaviour::afterNamed(std::string_view method, double delay) {
    const MethodInfo* m = timedMethod(*this, method);
    if (!m || removed_) return false;
    // The typed key is shared, so cancel<&T::m>() also cancels a named call.
    world().scheduler().add(this, m->key, nullptr, world().clock().time() + (delay < 0 ? 0 : delay), -1.0, m);
    return true;
}

bool Behaviour::repeatNamed(std::string_view method, double first, double every) {
    const MethodInfo* m = timedMethod(*this, method);
    if (!m) return false;
    world().scheduler().add(this, m->key, nullptr, world().clock().time() + (first < 0 ? 0 : first), every, m);
    return true;
}

void Behaviour::cancelNamed(std::string_view method) {
    if (const MethodInfo* m = classInfo().findMethod(method)) cancelKey(m->key);
}

bool Behaviour::isPendingNamed(std::string_view method) const {
    const MethodInfo* m = classInfo().findMethod(method);
    return m && pendingKey(m->key);
}

GameObject* Behaviour::instantiate(GameObject& original) const { return world().instantiate(original); }
GameObject* Behaviour::instantiate(GameObject& original, const Vec3& position, const Quat& rotation) const {
    return world().instantiate(original, &position, &rotation);
}
void Behaviour::destroy(GameObject& obj) const { world().destroy(obj); }
void Behaviour::destroy(GameObject& obj, double seconds) const { world().destroy(obj, seconds); }
void Behaviour::destroy(Behaviour& b) const { world().destroy(b); }

void Behaviour::stopAllRoutines() {
    // A routine that is running right now (it stopped itself, or deactivated its
    // own object) cannot be destroyed under its own feet: it goes at its next suspension.
    for (std::size_t i = 0; i < routines_.size();) {
        auto h = routines_[i];
        if (h.promise().running) {
            h.promise().stopRequested = true;
            ++i;
        } else {
            routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(i));
            h.destroy();
        }
    }
}

}  // namespace zel
