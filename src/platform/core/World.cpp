// The World: object lifecycle and the frame.
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/core/BehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Routine.h"

namespace zel {

// Owns the objects and runs their behaviours through wake, enable, first active, the frame hooks,
// disable and destroy. New objects are staged first, linked but silent, and then attached, flagged
// and activated. Destroying marks and queues; processRemovals, last in tick, runs the closing
// hooks and frees the memory, while a scene unload frees at once. Activation passes work on lists
// gathered beforehand, because hooks may change the hierarchy under them. Searches use a flat copy
// of the tree that is rebuilt when hierarchyChanges_ has moved on, so an edit of the tree must
// raise that counter.
World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
    objects_.reserve(256);
    behaviours_.reserve(512);
    for (auto& list : hooked_) list.reserve(512);
    // Queues a run fills and empties every frame, sized so that it seldom grows them.
    firstActive_.reserve(256);
    firstActiveScratch_.reserve(256);
    pendingRemoval_.reserve(64);
    removalBatch_.reserve(64);
    behaviourRemovalBatch_.reserve(16);
    removalDoomed_.reserve(64);
    removalSubtree_.reserve(64);
    delayedRemovals_.reserve(32);
}

World::~World() {
    // Tear down like an unload, so every behaviour sees disable and destroy.
    for (GameObject* r : roots_) r->keepAcrossLoads_ = false;
    unloadScene();
    // Hooks run by the unload may have destroyed more objects or behaviours; those queues are
    // emptied while the modules still exist.
    processRemovals();
    scenes_.reset();
    // The unload walks from roots_, so staged objects that were never attached are still here and
    // are freed now, before the modules.
    objects_.clear();
    // Modules go in the reverse of their installation, so each outlives those
    // installed after it that may use it (the render module clears the art's
    // GPU copies while its context lives, the services drop their overlays).
    while (!modules_.empty()) {
        modules_.back().reset();
        slots_[installedSlots_.back()] = nullptr;
        modules_.pop_back();
        installedSlots_.pop_back();
    }
}

// The frame, in this order (calls queued with betweenFrames run before it):
//  1. input edges for this frame; the main-thread queue (posts from worker
//     threads); focus changes (onAppFocus); due onFirstActive.
//  2. acc += min(dt, cap) * timeScale; while acc >= 0.02 (at most a few steps):
//     onPhysicsStep for all, the physics step with its contacts and triggers
//     (one per pair), then due onFirstActive.
//  3. the scheduler (delayed and repeating calls due in scaled time) and delayed
//     removals; due onFirstActive.
//  4. onFrame for every enabled behaviour (behaviours added meanwhile start next frame).
//  5. routines due (waitSeconds in scaled time, nextFrame always).
//  6. onLateFrame; tweens and visibility (modules).
//  7. GUI input events (onGuiEvent), then onGui drawing; render; after render.
//  8. finish a requested scene load; removals, last.
void World::tick(double dt) {
    // 0: between frames, still.
    while (!betweenFrames_.empty()) {
        std::vector<std::function<void()>> calls;
        // The batch is moved out first because a call may queue another, which would grow the
        // vector being walked. The outer loop then runs the new call before this frame begins.
        calls.swap(betweenFrames_);
        for (auto& fn : calls) fn();
    }
    inFrame_ = true;
    if (frameTimeFilter_) dt = frameTimeFilter_->frameTime(dt, capNext_);
    clock_.beginFrame(dt, capNext_);
    // Cleared after both the filter and the clock have seen it. When dispatchFocus sets it further
    // down, it therefore applies to the next tick and to that one alone.
    capNext_ = false;

    // 1
    for (auto& m : modules_) m->frameStart(*this);
    flushPosts();
    dispatchFocus();
    flushFirstActive();

    // 2
    int steps = clock_.takeSteps();
    for (int s = 0; s < steps; ++s) {
        clock_.setInPhysicsStep(true);
        runHook(kHookPhysicsStep);
        for (auto& m : modules_) m->physicsStep(*this, clock_.fixedStep());
        clock_.setInPhysicsStep(false);
        // Flushed after each step, so a behaviour enabled during one physics step has had
        // onFirstActive before the next step calls its onPhysicsStep.
        flushFirstActive();
    }

    // 3
    scheduler_.run(clock_.time());
    runDelayedRemovals();
    flushFirstActive();

    // 4
    runHook(kHookFrame);

    // 5
    routines_.run(clock_.time(), clock_.frameCount());

    // 6
    runHook(kHookLateFrame);
    for (auto& m : modules_) m->afterLateFrame(*this);

    // 7
    for (auto& m : modules_) m->guiEvents(*this);
    runHook(kHookGui);
    for (auto& m : modules_) m->render(*this);
    for (auto& m : modules_) m->afterRender(*this);

    // 8
    scenes_->finishPending();
    processRemovals();
    inFrame_ = false;
}

void World::runHook(Hook hook) {
    // Both tables are indexed by Hook, so their entries must stand in the order of that enum. A
    // mismatch would call one hook while testing the idle bit of another.
    static constexpr void (Behaviour::*kCall[kHooks])() = {&Behaviour::onPhysicsStep, &Behaviour::onFrame,
                                                           &Behaviour::onLateFrame, &Behaviour::onGui};
    static constexpr std::uint8_t kIdle[kHooks] = {Behaviour::kIdlePhysicsStep, Behaviour::kIdleFrame,
                                                   Behaviour::kIdleLateFrame, Behaviour::kIdleGui};
    const std::uint8_t idle = kIdle[hook];
    std::vector<Behaviour*>& list = hooked_[hook];
    // By index over the size at the start: a behaviour added meanwhile
    // (appended) waits for the next pass. Nothing leaves a list during a pass.
    std::size_t n = list.size();
    bool foundIdle = false;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // A behaviour destroyed or disabled earlier in this pass is still in the list and is
        // passed over here. One that is enabled but has not had onFirstActive yet is passed over
        // too, so no frame hook comes before it.
        if ((b->idle_ & idle) || !b->enableRan_ || !b->firstActiveDone_ || b->removed_) continue;
        (b->*kCall[hook])();
        // The bit is read again because the call itself may set it. A behaviour is thus called
        // once before it is found idle and dropped from the list.
        foundIdle = foundIdle || (b->idle_ & idle);
    }
    // Those whose class left the hook empty leave its list, after the pass.
    if (foundIdle) std::erase_if(list, [idle](const Behaviour* b) { return (b->idle_ & idle) != 0; });
}

template <class Pred>
void World::dropBehaviours(Pred pred) {
    // These lists hold plain pointers. They must be purged before the owning unique_ptr is erased,
    // or the next pass would call into freed memory.
    std::erase_if(behaviours_, pred);
    for (auto& list : hooked_) std::erase_if(list, pred);
}

void World::flushPosts() {
    {
        std::lock_guard lock(postMutex_);
        if (posts_.empty()) return;
        // The swap happens under the lock and the calls run outside it. A posted function can
        // therefore post again without a deadlock, and its new entry waits for the next frame.
        // Both vectors keep their capacity.
        std::swap(posts_, postsScratch_);
    }
    for (auto& fn : postsScratch_) fn();
    postsScratch_.clear();
}

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posts_.push_back(std::move(fn));
}

void World::setFocus(bool focused) { focusEvents_.push_back(focused); }

void World::dispatchFocus() {
    if (focusEvents_.empty()) return;
    std::vector<bool> events;
    // Taken out first, so a setFocus made inside onAppFocus lands in the fresh list and is handled
    // next frame.
    events.swap(focusEvents_);
    for (bool f : events) {
        // Repeats are dropped against the last state handled: with focus held, the events false,
        // false, true produce two rounds of calls, not three.
        if (f == focused_) continue;
        focused_ = f;
        // Time spent away from the application could make the next frame very long; the cap keeps
        // that from reaching the game in one piece.
        if (f) capNext_ = true;
        std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b->enableRan_ && !b->removed_) b->onAppFocus(f);
        }
    }
}

// --- first active --------------------------------------------------------------

void World::queueFirstActive(Behaviour& b) {
    // The queued flag keeps a behaviour to one entry, even if it is disabled and enabled again
    // before the flush.
    if (b.firstActiveDone_ || b.firstActiveQueued_) return;
    b.firstActiveQueued_ = true;
    firstActive_.push_back(Ref<Behaviour>(&b));
}

void World::flushFirstActive() {
    // onFirstActive may create or enable other behaviours, which queue themselves again. The loop
    // goes on until none are left, so they are served in this same flush.
    while (!firstActive_.empty()) {
        std::swap(firstActive_, firstActiveScratch_);
        for (auto& r : firstActiveScratch_) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the checks below. A behaviour skipped because it is disabled could
            // otherwise not be queued at its next enable, and would miss onFirstActive for good.
            b->firstActiveQueued_ = false;
            // Disabled again before its turn: it waits for its next enable.
            if (b->removed_ || !b->enableRan_ || b->firstActiveDone_) continue;
            // Set before the call, so that a disable and enable inside onFirstActive does not
            // queue it a second time.
            b->firstActiveDone_ = true;
            b->onFirstActive();
        }
        firstActiveScratch_.clear();
    }
}

// --- creation ------------------------------------------------------------------

GameObject& World::createStaged(std::string name, GameObject* parent) {
    ++madeOrRemoved_;
    ++hierarchyChanges_;
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The reference outlives growth of objects_, because the vector moves its unique_ptrs and not
    // the objects they own.
    GameObject& obj = *objects_.back();
    if (parent) {
        obj.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&obj.transform_);
    }
    peakObjects_ = std::max(peakObjects_, objects_.size());
    return obj;
}

Behaviour* World::addStagedBehaviour(GameObject& obj, const ClassInfoBase& info) {
    ++madeOrRemoved_;
    std::unique_ptr<Behaviour> b = info.create();
    // The owner and class info are filled in before the behaviour enters any list, since the
    // passes and the removal code read object_ without a null test.
    b->object_ = &obj;
    b->info_ = &info;
    Behaviour* raw = b.get();
    obj.behaviours_.push_back(std::move(b));
    behaviours_.push_back(raw);
    // It enters the list of every hook. runHook passes over it until it has been enabled, and
    // drops it from the lists whose hook proves idle.
    for (auto& list : hooked_) list.push_back(raw);
    return raw;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    GameObject& obj = createStaged(std::move(name), parent);
    obj.attached_ = true;
    ++hierarchyChanges_;
    if (!parent) roots_.push_back(&obj);
    obj.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return obj;
}

Behaviour* World::addBehaviour(GameObject& obj, const ClassInfoBase& info) {
    Behaviour* b = addStagedBehaviour(obj, info);
    // On a staged or inactive object nothing is called yet; activate wakes and enables the
    // behaviour when the object becomes active.
    if (obj.attached_ && obj.activeInHierarchy_ && !obj.destroyed_) {
        b->woken_ = true;
        b->onWake();
        // All of this is tested again because onWake may have disabled or destroyed the behaviour
        // or deactivated its object. It may also have switched the behaviour off and on, in which
        // case setEnabled has already run onEnable and a second call must not follow.
        if (b->enabled_ && !b->enableRan_ && obj.activeInHierarchy_ && !b->removed_) {
            b->enableRan_ = true;
            b->onEnable();
            queueFirstActive(*b);
        }
    }
    return b;
}

namespace {
// Original to copy, by binary search in lists sorted by the original.
template <class T>
T* mapped(const std::vector<std::pair<T*, T*>>& sorted, T* original) {
    // A target that was not copied comes back unchanged: a reference inside the copied subtree
    // moves to the copy, while one to an outside object still names that object. std::less is used
    // because plain < gives no guaranteed order for unrelated pointers.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), original,
                               [](const std::pair<T*, T*>& e, T* o) { return std::less<T*>()(e.first, o); });
    return it != sorted.end() && it->first == original ? it->second : original;
}

// Holds references to the two lists, so they must be sorted beforehand and stay untouched as long
// as the map is in use.
struct CopyMap final : RemapContext {
    const std::vector<std::pair<GameObject*, GameObject*>>& objects;
    const std::vector<std::pair<Behaviour*, Behaviour*>>& behaviours;
    CopyMap(const std::vector<std::pair<GameObject*, GameObject*>>& o,
            const std::vector<std::pair<Behaviour*, Behaviour*>>& b)
        : objects(o), behaviours(b) {}
    GameObject* mapObject(GameObject* o) const override { return mapped(objects, o); }
    Behaviour* mapBehaviour(Behaviour* b) const override { return mapped(behaviours, b); }
};

template <class T>
void sortByOriginal(std::vector<std::pair<T*, T*>>& v) {
    std::sort(v.begin(), v.end(),
              [](const std::pair<T*, T*>& a, const std::pair<T*, T*>& b) { return std::less<T*>()(a.first, b.first); });
}
}  // namespace

GameObject& World::copyStructure(GameObject& src, GameObject* parent) {
    GameObject& dst = createStaged(src.name_, parent);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    dst.transform_.markDirty();
    // Recorded on the way down, parent before children, which is also the order in which the
    // fields are filled in later.
    copyObjects_.emplace_back(&src, &dst);
    dst.behaviours_.reserve(src.behaviours_.size());  // grown once, not once per behaviour
    dst.transform_.children_.reserve(src.transform_.children_.size());
    for (const auto& b : src.behaviours_) {
        // A behaviour already destroyed but not yet freed is left out, so the copy may have fewer
        // behaviours than the original holds.
        if (b->removed_) continue;
        Behaviour* nb = addStagedBehaviour(dst, *b->info_);
        nb->enabled_ = b->enabled_;
        copyBehaviourIndex_.emplace_back(b.get(), nb);
    }
    for (Transform* c : src.transform_.children_) copyStructure(c->gameObject(), &dst);
    return dst;
}

GameObject* World::instantiate(GameObject& original, const Vec3* position, const Quat* rotation) {
    copyObjects_.clear();
    copyBehaviourIndex_.clear();
    // Structure first, so references anywhere in the copy can be remapped.
    GameObject* copy = &copyStructure(original, nullptr);
    // A second list is made for sorting, because copyObjects_ must keep its hierarchy order for
    // the field loop below.
    copyObjectIndex_.assign(copyObjects_.begin(), copyObjects_.end());
    sortByOriginal(copyObjectIndex_);
    sortByOriginal(copyBehaviourIndex_);
    CopyMap map(copyObjectIndex_, copyBehaviourIndex_);
    // Configured fields only; run state starts at its defaults.
    for (auto& [src, dst] : copyObjects_) {
        for (const auto& b : src->behaviours_) {
            Behaviour* nb = mapped(copyBehaviourIndex_, b.get());
            // Without a copy, mapped returns the original itself; this skips the destroyed
            // behaviours that copyStructure left out.
            if (nb == b.get()) continue;
            for (const FieldInfo& f : b->info_->fields())
                if (f.kind == FieldKind::Configured) f.ops->copy(f.address(nb), f.address(b.get()), map);
        }
    }
    // The copy is a root, so the original's world pose becomes its local pose. An original at
    // local x = 1 under an unrotated, unscaled parent at x = 10 gives a copy at x = 11, unless a
    // position is passed in.
    copy->transform_.localPosition_ = position ? *position : original.transform_.position();
    copy->transform_.localRotation_ = rotation ? rotation->normalized() : original.transform_.rotation();
    copy->transform_.localScale_ = original.transform_.lossyScale();
    copy->transform_.markDirty();
    // Comes last because it runs onWake and onEnable, and those may call instantiate again. That
    // call clears and refills the shared copy lists, which this one no longer needs by now.
    attachLoaded(std::span(&copy, 1));
    return copy;
}

// --- activation ----------------------------------------------------------------

void World::setHierarchyFlags(GameObject& obj, bool parentActive) {
    // An object counts as active when it and all its ancestors are switched on. No hook runs here,
    // so callers can settle the flags of a whole subtree before the first hook looks at them.
    obj.activeInHierarchy_ = parentActive && obj.activeSelf_;
    for (Transform* c : obj.transform_.children_) setHierarchyFlags(c->gameObject(), obj.activeInHierarchy_);
}

void World::collectSubtree(GameObject& obj, std::vector<GameObject*>& out) const {
    out.push_back(&obj);
    for (Transform* c : obj.transform_.children_) collectSubtree(c->gameObject(), out);
}

namespace {
// Objects in a subtree, so a list of them is made with one allocation.
std::size_t subtreeSize(const Transform& t) {
    std::size_t n = 1;
    for (const Transform* c : t.children()) n += subtreeSize(*c);
    return n;
}
std::size_t subtreesSize(std::span<GameObject* const> roots) {
    std::size_t n = 0;
    for (const GameObject* r : roots) n += subtreeSize(r->transform());
    return n;
}
}  // namespace

World::ObjectList::ObjectList(World& w)
    : world_(w),
      list_(w.objectListsInUse_ < w.objectLists_.size() ? w.objectLists_[w.objectListsInUse_]
                                                        : w.objectLists_.emplace_back()) {
    // Lists are lent out like a stack: the outermost pass takes list 0, and a pass started from
    // one of its hooks takes list 1. Since these are scoped objects, they are handed back in
    // reverse order.
    ++world_.objectListsInUse_;
}

World::ObjectList::~ObjectList() {
    // Emptied before it is handed back, because borrowers append without clearing first.
    list_.clear();
    --world_.objectListsInUse_;
}

void World::activate(std::span<GameObject* const> roots) {
    ObjectList list(*this);
    std::vector<GameObject*>& order = *list;
    order.reserve(subtreesSize(roots));
    // The list is fixed before any hook runs. Objects that hooks create are activated by their own
    // calls, and destroyed ones are recognised by their flag.
    for (GameObject* r : roots) collectSubtree(*r, order);
    // Every wake before any enable.
    for (GameObject* o : order) {
        // By index and with the size read anew, since onWake may add a behaviour to this same
        // object and move the vector's storage.
        for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
            // Tested before each behaviour and not once per object: a hook may deactivate or
            // destroy the object halfway through its list.
            if (!o->activeInHierarchy_ || o->destroyed_) break;
            Behaviour* b = o->behaviours_[i].get();
            if (!b->woken_ && !b->removed_) {
                b->woken_ = true;
                b->onWake();
            }
        }
    }
    for (GameObject* o : order) {
        for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
            // Deactivated during an enable: the pass ends for its subtree.
            if (!o->activeInHierarchy_ || o->destroyed_) break;
            Behaviour* b = o->behaviours_[i].get();
            if (!b->woken_ && !b->removed_) {  // added during the wake pass
                b->woken_ = true;
                b->onWake();
            }
            // enableRan_ stops a second onEnable when a hook earlier in the pass has already
            // enabled this behaviour through setEnabled.
            if (b->enabled_ && !b->enableRan_ && !b->removed_ && o->activeInHierarchy_) {
                b->enableRan_ = true;
                b->onEnable();
                queueFirstActive(*b);
            }
        }
    }
}

void World::attachLoaded(std::span<GameObject* const> roots) {
    ++hierarchyChanges_;
    ObjectList list(*this);
    std::vector<GameObject*>& all = *list;
    all.reserve(subtreesSize(roots));
    for (GameObject* r : roots) {
        collectSubtree(*r, all);
        roots_.push_back(r);
    }
    // The whole batch is attached and flagged before the first hook. Otherwise a setActive or
    // setEnabled from an early hook on a later object would find it staged and merely record the
    // wish.
    for (GameObject* o : all) o->attached_ = true;
    for (GameObject* r : roots) setHierarchyFlags(*r, true);
    activate(roots);
}

void World::setActive(GameObject& obj, bool active) {
    if (obj.activeSelf_ == active) return;
    // The object's own switch is recorded even when nothing else can happen yet. Under an inactive
    // parent that is all that is done; when the parent is activated, setHierarchyFlags reads the
    // switch.
    obj.activeSelf_ = active;
    if (!obj.attached_ || obj.destroyed_) return;
    Transform* p = obj.transform_.parent_;
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    if (!parentActive) return;
    if (active) {
        setHierarchyFlags(obj, true);
        GameObject* root = &obj;
        activate(std::span(&root, 1));
    } else {
        deactivateSubtree(obj);
    }
}

void World::deactivateSubtree(GameObject& obj) {
    ObjectList orderList(*this), leavingList(*this);
    std::vector<GameObject*>& order = *orderList;
    order.reserve(subtreeSize(obj.transform()));
    collectSubtree(obj, order);
    // Only those that were active change; flags first, then hooks in hierarchy order.
    std::vector<GameObject*>& leaving = *leavingList;
    // Gathered before the flags are cleared, because afterwards nothing tells which objects were
    // active. Those that were already inactive must not be handled again.
    for (GameObject* o : order)
        if (o->activeInHierarchy_) leaving.push_back(o);
    setHierarchyFlags(obj, false);
    for (GameObject* o : leaving) {
        for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
            Behaviour* b = o->behaviours_[i].get();
            // Applies to disabled behaviours of the object as well: their scheduled calls and
            // routines end with it.
            scheduler_.cancel(b, nullptr);
            b->stopAllRoutines();
            if (b->enableRan_) {
                // Cleared before the hook, so that onDisable switching its own behaviour or object
                // off does not lead back to a second onDisable.
                b->enableRan_ = false;
                b->onDisable();
            }
        }
        for (auto& m : modules_) m->objectDeactivated(*o);
    }
}

void World::setEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    GameObject& o = *b.object_;
    if (!o.attached_ || b.removed_) return;
    if (enabled) {
        if (!o.activeInHierarchy_) return;
        // Normally activate has woken it. This covers a behaviour enabled from the hook of an
        // object that comes earlier in the same activation pass, so that onWake still precedes
        // onEnable.
        if (!b.woken_) {
            b.woken_ = true;
            b.onWake();
        }
        if (b.enabled_ && !b.enableRan_ && o.activeInHierarchy_) {
            b.enableRan_ = true;
            b.onEnable();
            queueFirstActive(b);
        }
    } else if (b.enableRan_) {
        // Unlike deactivating the object, this path leaves scheduled calls and routines alone.
        b.enableRan_ = false;
        b.onDisable();
    }
}

void World::reparent(GameObject& obj, GameObject* parent) {
    ++hierarchyChanges_;
    Transform& t = obj.transform_;
    // The object is listed either with its parent or in roots_, and must leave that list before it
    // joins another. The caller has to rule out cycles first, as setParent does, since the
    // recursive walks would not end on one.
    if (t.parent_) std::erase(t.parent_->children_, &t);
    else std::erase(roots_, &obj);
    t.parent_ = parent ? &parent->transform_ : nullptr;
    // The local pose is the same, but the world pose now hangs from another parent, so the caches
    // of the whole subtree are stale.
    t.markDirty();
    if (parent) parent->transform_.children_.push_back(&t);
    else if (obj.attached_) roots_.push_back(&obj);
    if (!obj.attached_ || obj.destroyed_) return;
    // Moving an active object under an inactive parent works like switching it off, and moving it
    // out again like switching it on. If both sides agree, no hook runs.
    bool wasActive = obj.activeInHierarchy_;
    bool nowActive = obj.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (wasActive && !nowActive) deactivateSubtree(obj);
    else if (!wasActive && nowActive) {
        setHierarchyFlags(obj, true);
        GameObject* root = &obj;
        activate(std::span(&root, 1));
    }
}

void World::keepAcrossLoads(GameObject& obj) {
    // unloadScene looks for the flag on roots and nowhere deeper, so a child must become a root
    // for it to count.
    if (obj.transform_.parent_) obj.transform_.setParent(nullptr, true);
    obj.keepAcrossLoads_ = true;
}

// --- removal -------------------------------------------------------------------

void World::markRemoved(GameObject& obj) {
    // The whole subtree reads as destroyed at once and its scheduled calls are dropped, but
    // onDisable and onDestroy wait for processRemovals. A child that is already marked is skipped,
    // which also keeps modules from being told twice.
    obj.destroyed_ = true;
    for (auto& b : obj.behaviours_) {
        b->removed_ = true;
        scheduler_.cancel(b.get(), nullptr);
    }
    for (auto& m : modules_) m->objectRemoved(obj);
    for (Transform* c : obj.transform_.children_)
        if (!c->gameObject().destroyed_) markRemoved(c->gameObject());
}

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    ++madeOrRemoved_;
    markRemoved(obj);
    // The top object alone is queued; its subtree is gathered when the queue is processed. A
    // handle is stored because a scene unload may free the object first.
    pendingRemoval_.push_back(Ref<GameObject>(&obj));
}

void World::destroy(GameObject& obj, double seconds) {
    if (seconds <= 0) {
        destroy(obj);
        return;
    }
    // The due moment is in game time: at time 10 with 2 seconds it is 12, and it does not come
    // closer while the time scale is 0.
    delayedRemovals_.push_back({Ref<GameObject>(&obj), clock_.time() + seconds});
}

void World::destroy(Behaviour& b) {
    if (b.removed_) return;
    ++madeOrRemoved_;
    // This alone silences the frame hooks at once. The behaviour stays in its object's list until
    // processRemovals, so a loop running over that list is not disturbed.
    b.removed_ = true;
    scheduler_.cancel(&b, nullptr);
    pendingBehaviourRemoval_.push_back(Ref<Behaviour>(&b));
}

void World::runDelayedRemovals() {
    if (delayedRemovals_.empty()) return;
    double now = clock_.time();
    // Index loop: a removal's hooks run later (step 8), nothing is added here.
    for (std::size_t i = 0; i < delayedRemovals_.size();) {
        auto& d = delayedRemovals_[i];
        GameObject* t = d.target.get();
        if (!t || t->destroyed_) {
            delayedRemovals_.erase(delayedRemovals_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (now >= d.due) {
            // t was read beforehand, because the erase shifts the entries and d then names the
            // next one. For the same reason i does not advance.
            delayedRemovals_.erase(delayedRemovals_.begin() + static_cast<std::ptrdiff_t>(i));
            destroy(*t);
        } else {
            ++i;
        }
    }
}

void World::freeObjects(std::vector<GameObject*>& doomed) {
    ++frees_;
    // The work goes in whole passes: onDisable for all the objects, then onDestroy for all, then
    // the unlinking. While a hook runs, the other objects of the group are still in memory and can
    // be reached.
    for (GameObject* o : doomed)
        for (auto& b : o->behaviours_)
            if (b->enableRan_) {
                b->enableRan_ = false;
                b->onDisable();
            }
    for (GameObject* o : doomed)
        for (auto& b : o->behaviours_)
            if (b->woken_) b->onDestroy();
    // Set for the whole group before any unlinking. The test below then removes an object from a
    // parent that survives, and saves the search in a parent that is about to go as well.
    for (GameObject* o : doomed) o->doomed_ = true;
    for (GameObject* o : doomed) {
        for (auto& b : o->behaviours_) {
            b->stopAllRoutines();
            scheduler_.cancel(b.get(), nullptr);
            // Modules are told while the behaviour still exists, so they can drop what they hold
            // for it.
            for (auto& m : modules_) m->behaviourFreed(*b);
        }
        Transform& t = o->transform_;
        if (t.parent_ && !t.parent_->gameObject().doomed_) std::erase(t.parent_->children_, &t);
        if (!t.parent_) std::erase(roots_, o);
        ++hierarchyChanges_;
        o->destroyed_ = true;
        o->freed_ = true;
    }
    // The plain pointers go first. The test reads b->object_, which needs both the behaviour and
    // its object still in memory.
    dropBehaviours([](const Behaviour* b) { return b->object_->freed_; });
    std::erase_if(firstActive_, [](const Ref<Behaviour>& r) {
        const Behaviour* b = r.get();
        return !b || b->object_->freed_;
    });
    // An unload can free objects that were also waiting in this queue; their entries are dropped
    // here.
    std::erase_if(pendingRemoval_, [](const Ref<GameObject>& r) {
        const GameObject* o = r.get();
        return !o || o->freed_;
    });
    // Last: this frees the memory, so every handle to these objects reads empty.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->freed_; });
}

void World::processRemovals() {
    // Closing hooks may destroy further objects or behaviours. The loop repeats until both queues
    // are empty, so nothing queued in this call is left for the next frame.
    while (!pendingRemoval_.empty() || !pendingBehaviourRemoval_.empty()) {
        std::vector<Ref<GameObject>>& batch = removalBatch_;
        batch.clear();
        // Swapped with an emptied vector, so new removals collect in a separate list and both keep
        // their storage.
        batch.swap(pendingRemoval_);
        std::vector<GameObject*>& doomed = removalDoomed_;
        std::vector<GameObject*>& subtree = removalSubtree_;
        doomed.clear();
        for (auto& r : batch) {
            GameObject* o = r.get();
            if (!o) continue;
            subtree.clear();
            collectSubtree(*o, subtree);
            for (GameObject* x : subtree)
                if (!x->doomed_) {  // once, though a child and its parent were both destroyed
                    x->doomed_ = true;
                    doomed.push_back(x);
                }
        }
        if (!doomed.empty()) freeObjects(doomed);
        doomed.clear();

        std::vector<Ref<Behaviour>>& bbatch = behaviourRemovalBatch_;
        bbatch.clear();
        bbatch.swap(pendingBehaviourRemoval_);
        for (auto& r : bbatch) {
            Behaviour* b = r.get();
            // If its object was freed just above, the behaviour went with it and the handle reads
            // empty. It has had its hooks there and must not get them twice.
            if (!b) continue;
            if (b->enableRan_) {
                b->enableRan_ = false;
                b->onDisable();
            }
            if (b->woken_) b->onDestroy();
        }
        // A second loop, so all closing hooks of the batch run before the first behaviour is
        // freed. The handle is read again, since a hook may have freed the object by then.
        for (auto& r : bbatch) {
            Behaviour* b = r.get();
            if (!b || b->object_->freed_) continue;
            b->stopAllRoutines();
            for (auto& m : modules_) m->behaviourFreed(*b);
            dropBehaviours([b](const Behaviour* x) { return x == b; });
            // The object's own list goes last: erasing the unique_ptr frees the behaviour, and b
            // must not be read after that.
            auto& list = b->object_->behaviours_;
            std::erase_if(list, [b](const std::unique_ptr<Behaviour>& p) { return p.get() == b; });
        }
        batch.clear();
        bbatch.clear();
    }
}

void World::unloadScene() {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->keepAcrossLoads_) collectSubtree(*r, doomed);
    if (doomed.empty()) return;
    unloading_ = true;
    for (GameObject* o : doomed) {
        // Objects already destroyed were announced by markRemoved. Telling the modules here as
        // well would repeat it.
        if (!o->destroyed_)
            for (auto& m : modules_) m->objectRemoved(*o);
        o->destroyed_ = true;
        for (auto& b : o->behaviours_) b->removed_ = true;
    }
    // Freed here and now instead of at the end of the frame, so pointers to these objects do not
    // outlive this call, while handles read empty.
    freeObjects(doomed);
    unloading_ = false;
}

void World::forEachStaged(const std::function<void(GameObject&)>& fn) const {
    for (const auto& o : objects_)
        if (!o->attached_ && !o->freed_) fn(*o);
}

void World::discardStaged(const std::vector<GameObject*>& roots) {
    ++frees_;
    ++hierarchyChanges_;
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots) collectSubtree(*r, doomed);
    // Staged objects have not been woken, so they are freed without hooks. They are not unlinked
    // from a parent either, so the roots passed in must be the tops of their subtrees.
    for (GameObject* o : doomed) {
        o->destroyed_ = true;
        o->freed_ = true;
        for (auto& b : o->behaviours_) b->removed_ = true;
    }
    dropBehaviours([](const Behaviour* b) { return b->object_->freed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->freed_; });
}

// --- finding -------------------------------------------------------------------

namespace {
// Depth first in scene order, below active objects only (nothing below an
// inactive one is active either); by index over sizes taken at the start, so
// an object made meanwhile (appended) is not visited and nothing is copied.
GameObject* findFirst(GameObject& o, FunctionRef<bool(GameObject&)> pred) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return nullptr;
    if (pred(o)) return &o;
    const auto& ch = o.transform().children();
    // The second bound covers a predicate that removes children: the count taken at the start
    // could then reach past the end.
    for (std::size_t i = 0, n = ch.size(); i < n && i < ch.size(); ++i)
        if (GameObject* hit = findFirst(ch[i]->gameObject(), pred)) return hit;
    return nullptr;
}

GameObject* findFirst(const std::vector<GameObject*>& roots, FunctionRef<bool(GameObject&)> pred) {
    for (std::size_t i = 0, n = roots.size(); i < n && i < roots.size(); ++i)
        if (GameObject* hit = findFirst(*roots[i], pred)) return hit;
    return nullptr;
}

void eachTagged(GameObject& o, std::string_view tag, FunctionRef<void(GameObject&)> fn) {
    if (!o.activeInHierarchy()) return;
    if (!o.isDestroyed() && o.tag() == tag) fn(o);
    const auto& ch = o.transform().children();
    for (std::size_t i = 0, n = ch.size(); i < n && i < ch.size(); ++i) eachTagged(ch[i]->gameObject(), tag, fn);
}
}  // namespace

void World::flatten(GameObject& o) const {
    std::size_t at = flat_.size();
    flat_.push_back({&o, 0});
    for (Transform* c : o.transform().children()) flatten(c->gameObject());
    // Written by index, since the recursion may have moved flat_. For a root R with children A and
    // C, where A holds B, the order is R, A, B, C with ends 4, 3, 3, 4; skipping A goes straight
    // to 3, which is C.
    flat_[at].subtreeEnd = static_cast<std::uint32_t>(flat_.size());
}

const std::vector<World::Flat>* World::flatOrder() const {
    if (flatAt_ != hierarchyChanges_) {
        // A walk further up the call stack is still reading flat_, so it cannot be rebuilt now.
        // Null sends the caller to the recursive search, which reads the live tree.
        if (walking_ > 0) return nullptr;
        flat_.clear();
        for (GameObject* r : roots_) flatten(*r);
        flatAt_ = hierarchyChanges_;
    }
    return &flat_;
}

// The flat walks below visit what the recursive ones above do, in the same order.
GameObject* World::findByName(std::string_view name) const {
    const std::vector<Flat>* flat = flatOrder();
    if (!flat) return findFirst(roots_, [&](GameObject& o) { return o.name() == name; });
    for (std::size_t i = 0, n = flat->size(); i < n;) {
        GameObject& o = *(*flat)[i].object;
        // Nothing below an inactive object is active, so the search jumps over its whole subtree.
        if (!o.activeInHierarchy() || o.isDestroyed()) i = (*flat)[i].subtreeEnd;
        else if (o.name() == name) return &o;
        else ++i;
    }
    return nullptr;
}

GameObject* World::findByTag(std::string_view tag) const {
    const std::vector<Flat>* flat = flatOrder();
    if (!flat) return findFirst(roots_, [&](GameObject& o) { return o.tag() == tag; });
    for (std::size_t i = 0, n = flat->size(); i < n;) {
        GameObject& o = *(*flat)[i].object;
        if (!o.activeInHierarchy() || o.isDestroyed()) i = (*flat)[i].subtreeEnd;
        else if (o.tag() == tag) return &o;
        else ++i;
    }
    return nullptr;
}

void World::forEachWithTag(std::string_view tag, FunctionRef<void(GameObject&)> fn) const {
    const std::vector<Flat>* flat = flatOrder();
    if (!flat) {
        for (std::size_t i = 0, n = roots_.size(); i < n && i < roots_.size(); ++i) eachTagged(*roots_[i], tag, fn);
        return;
    }
    // Entries stay valid while fn runs, whatever it makes or moves, as long as
    // nothing is freed (a scene loaded at once from fn): then the walk ends.
    struct Walk {
        // A count and not a flag, because fn may start another walk inside this one. The
        // destructor lowers it even when fn throws.
        int& depth;
        explicit Walk(int& d) : depth(d) { ++depth; }
        ~Walk() { --depth; }
    } walk(walking_);
    const std::uint64_t frees = frees_;
    // The counter is compared before the next entry is read, as that entry may point at freed
    // memory once anything has been freed.
    for (std::size_t i = 0, n = flat->size(); i < n && frees == frees_;) {
        GameObject& o = *(*flat)[i].object;
        if (!o.activeInHierarchy()) {
            i = (*flat)[i].subtreeEnd;
            continue;
        }
        if (!o.isDestroyed() && o.tag() == tag) fn(o);
        ++i;
    }
}

std::vector<GameObject*> World::findAllByTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Gathered into a list first, so the caller can make, move or deactivate objects while going
    // through it.
    forEachWithTag(tag, [&](GameObject& o) { out.push_back(&o); });
    return out;
}

GameObject* World::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : roots_) {
        if (r->name() != head || r->isDestroyed()) continue;
        if (rest.empty()) return r;
        // When the rest of the path is not found under this root, the next root of the same name
        // is tried. Inactive objects are found too, unlike in findByName.
        if (Transform* t = r->transform().find(rest)) return &t->gameObject();
    }
    return nullptr;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> order;
    // The list is complete before fn runs, and it takes in inactive objects and those marked
    // destroyed but not yet freed.
    for (GameObject* r : roots_) collectSubtree(*r, order);
    for (GameObject* o : order) fn(*o);
}

void World::setResolution(int width, int height, bool fullscreen) {
    // A width or height of 0 or less keeps the old value, while the fullscreen flag is taken over
    // regardless.
    if (width > 0) screen_.width = width;
    if (height > 0) screen_.height = height;
    screen_.fullscreen = fullscreen;
}

void World::notifySceneLoaded() {
    for (auto& m : modules_) m->sceneLoaded(*this);
}

std::size_t nextModuleSlot() {
    // One counter serves the whole process, so a number is not given out twice. A world's slots_
    // can therefore hold null gaps for modules it does not have.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::install(std::size_t slot, const std::type_info& type, std::unique_ptr<WorldModule> module) {
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    if (slots_[slot]) {
        std::fprintf(stderr, "zelvorin: a second %s module was installed in one world\n",
                     BehaviourRegistry::shortTypeName(type).c_str());
        std::abort();
    }
    slots_[slot] = module.get();
    // Kept in step with modules_, entry by entry; the destructor uses it to clear the right slot
    // as it takes the modules down from the back.
    installedSlots_.push_back(slot);
    modules_.push_back(std::move(module));
    // Called last, when the module can already be found through its slot and is owned by the
    // world.
    modules_.back()->installed(*this);
}

void World::missingModule(const std::type_info& type) {
    std::fprintf(stderr, "zelvorin: this world has no %s module (installEngineModules installs every engine module)\n",
                 BehaviourRegistry::shortTypeName(type).c_str());
    std::abort();
}

}  // namespace zel
