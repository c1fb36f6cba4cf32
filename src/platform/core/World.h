// The World owns every object of the running game and one of each engine
// module, and runs the frame. Lifecycle rules it keeps:
//  - Loading or copying: every wake runs before any enable; objects inactive at
//    load wake when first activated. setActive(true) does the same for the
//    subtree that becomes active, before it returns; each behaviour is enabled
//    at most once per transition; deactivating an object inside an enable ends
//    that pass for its subtree.
//  - onFirstActive runs before a behaviour's first physics step, frame or
//    after-frame: due calls are flushed at steps 1, 2 (after each physics step)
//    and 3, each flush running until nothing is left waiting.
//  - destroy(obj) marks at once (no further hooks, timers, routines or
//    contacts); at step 8 every behaviour whose enable ran gets onDisable, then
//    every woken behaviour gets onDestroy, handles read empty, memory is freed.
//  - Deactivation and removal stop the behaviour's timers and routines.
//
// The doorways from a behaviour to the engine's services:
//  - the World's own members: clock(), scheduler(), routineRunner(), scenes(),
//    screen();
//  - a module through its header's `X::of(world)`: Input, Overlays, ArtLibrary,
//    Tweens, PhysicsWorld, Visibility, Audio. installEngineModules installs
//    every one at start (in the frame order written above tick()); `of` on a
//    world that lacks one is a programming fault: one line, then abort. Nothing
//    is ever installed on first use and there is no inert stand-in;
//  - an optional module through `X::find(world)`, null when absent: Services
//    (switched off for tests of the services themselves) and RenderModule
//    (added by the display set-up; tests add it only when they draw). Only
//    these two offer `find`;
//  - four process-wide statics, not through the world: Prefs:: (the saved
//    store), Device:: (popups, vibration, links, network, date), Random:: (the
//    one injectable source of draws) and Log::.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/FunctionRef.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Screen.h"
#include "platform/core/WorldModule.h"
#include "platform/time/Clock.h"
#include "platform/time/RoutineRunner.h"
#include "platform/time/Scheduler.h"

namespace zel {

class GameObject;
class Behaviour;
class ClassInfoBase;
class SceneManager;

// Decides each frame's dt before the clock takes it: a recorder keeps it (and
// may round it to what it can store), a player hands back the recorded one.
// `capNext` says the clock would cap this frame hard.
class FrameTimeFilter {
public:
    virtual ~FrameTimeFilter() = default;
    virtual double frameTime(double dt, bool capNext) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The frame: see World.cpp for the order of its steps.
    void tick(double dt);

    // --- objects -------------------------------------------------------------
    // A new active object at the scene root (or under parent).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    Behaviour* addBehaviour(GameObject& obj, const ClassInfoBase& info);
    // Copies a subtree to the scene root; without a pose, the original's world pose.
    GameObject* instantiate(GameObject& original, const Vec3* position = nullptr, const Quat* rotation = nullptr);
    void destroy(GameObject& obj);
    void destroy(GameObject& obj, double seconds);  // belongs to the target: nothing cancels it
    void destroy(Behaviour& b);
    void setActive(GameObject& obj, bool active);
    void setEnabled(Behaviour& b, bool enabled);
    void reparent(GameObject& obj, GameObject* parent);
    // Keeps a root object (moved to the root if needed) across scene loads.
    void keepAcrossLoads(GameObject& obj);

    // --- finding -------------------------------------------------------------
    // First object active in the hierarchy, in scene order, with this exact name/tag.
    GameObject* findByName(std::string_view name) const;
    GameObject* findByTag(std::string_view tag) const;
    std::vector<GameObject*> findAllByTag(std::string_view tag) const;
    // The same objects, in the same order, without building a list: what a
    // frame looks up every time. Objects made or re-parented by fn may be missed.
    void forEachWithTag(std::string_view tag, FunctionRef<void(GameObject&)> fn) const;
    // "/A/B" from the roots, or "A/B" from the first root named A. Includes inactive.
    GameObject* findPath(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every attached object in scene order (depth first).
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    std::size_t liveObjects() const { return objects_.size(); }
    std::size_t peakObjects() const { return peakObjects_; }
    // Objects and behaviours made or marked for removal so far: a frame that
    // leaves it unchanged changed nothing in the scene's structure.
    std::uint64_t madeOrRemoved() const { return madeOrRemoved_; }
    // Behaviours in creation order (the frame's dispatch order).
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // --- modules and services ---------------------------------------------------
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routineRunner() { return routines_; }
    SceneManager& scenes() { return *scenes_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    // Takes effect at once; a window module listening applies it to the window.
    void setResolution(int width, int height, bool fullscreen);
    // Installs a module under its own type (see installEngineModules for the
    // order) and tells it so. A second module of one type is a programming
    // fault: one line, then abort.
    template <class M>
    M& addModule(std::unique_ptr<M> module) {
        static_assert(std::is_base_of_v<WorldModule, M> && !std::is_same_v<WorldModule, M>,
                      "install a module under its own type");
        M& ref = *module;
        install(moduleSlot<M>(), typeid(M), std::move(module));
        return ref;
    }
    // The slot lookups behind each module's `X::of` and `X::find`; other code
    // asks through those.
    template <class M>
    M* findModule() const {
        std::size_t s = moduleSlot<M>();
        return s < slots_.size() ? static_cast<M*>(slots_[s]) : nullptr;
    }
    template <class M>
    M& requireModule() const {
        if (M* m = findModule<M>()) return *m;
        missingModule(typeid(M));
    }

    // Runs fn on the main thread at step 1 of the next frame. Thread-safe.
    void post(std::function<void()> fn);
    // Runs fn on the main thread between frames: at the top of the next tick,
    // before its time step is taken (a scene that must be built outside any
    // frame, as a fresh process builds its first). Main thread only.
    void betweenFrames(std::function<void()> fn) { betweenFrames_.push_back(std::move(fn)); }
    // True while a tick runs: a scene built now is built at step 8, and the
    // removals its wake and enable asked for follow in the same step.
    bool inFrame() const { return inFrame_; }
    // Focus lost/gained; delivered as onAppFocus at step 1 of the next frame.
    void setFocus(bool focused);
    bool focused() const { return focused_; }
    // The next frame's dt is capped hard (after an overlay closed or a restore).
    void capNextFrame() { capNext_ = true; }
    // nullptr: dt as the main loop measured it. Not owned.
    void setFrameTimeFilter(FrameTimeFilter* filter) { frameTimeFilter_ = filter; }
    FrameTimeFilter* frameTimeFilter() const { return frameTimeFilter_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool unloading() const { return unloading_; }

    // --- used by the scene loader ------------------------------------------------
    // Creates an object that is not yet part of the scene (no hooks run).
    GameObject& createStaged(std::string name, GameObject* parent);
    Behaviour* addStagedBehaviour(GameObject& obj, const ClassInfoBase& info);
    void forEachStaged(const std::function<void(GameObject&)>& fn) const;
    // Frees staged objects of a load that failed.
    void discardStaged(const std::vector<GameObject*>& roots);
    // Unloads every object not kept across loads (disable, then destroy hooks).
    void unloadScene();
    // Makes staged roots part of the scene and runs wake, then enable.
    void attachLoaded(std::span<GameObject* const> roots);
    // Tells every module a scene finished loading (after its wake and enable passes).
    void notifySceneLoaded();
    // Step 8's removals; also run by tests and at shutdown.
    void processRemovals();

private:
    void install(std::size_t slot, const std::type_info& type, std::unique_ptr<WorldModule> module);
    [[noreturn]] static void missingModule(const std::type_info& type);
    void flushFirstActive();
    void queueFirstActive(Behaviour& b);
    void activate(std::span<GameObject* const> roots);
    void setHierarchyFlags(GameObject& obj, bool parentActive);
    void deactivateSubtree(GameObject& obj);
    void markRemoved(GameObject& obj);
    void freeObjects(std::vector<GameObject*>& doomed);
    void runDelayedRemovals();
    void dispatchFocus();
    void flushPosts();
    void collectSubtree(GameObject& obj, std::vector<GameObject*>& out) const;
    // instantiate's first pass: the copy's objects and behaviours, no fields yet.
    GameObject& copyStructure(GameObject& src, GameObject* parent);

    Clock clock_;
    Screen screen_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<WorldModule>> modules_;  // in installation order
    std::vector<std::size_t> installedSlots_;            // each one's slot, same order
    std::vector<WorldModule*> slots_;                    // by moduleSlot<M>()

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    // For each per-frame hook (physics step, frame, late frame, gui), the
    // behaviours that may fill it, in behaviours_ order: all of them but those
    // whose class was found to leave it empty. A hook's pass walks its list,
    // not every behaviour of the scene.
    enum Hook { kHookPhysicsStep, kHookFrame, kHookLateFrame, kHookGui, kHooks };
    std::vector<Behaviour*> hooked_[kHooks];
    void runHook(Hook hook);
    // Drops the behaviours pred picks from behaviours_ and every hook list.
    template <class Pred>
    void dropBehaviours(Pred pred);
    std::vector<Ref<Behaviour>> firstActive_;
    std::vector<Ref<Behaviour>> firstActiveScratch_;
    std::vector<Ref<GameObject>> pendingRemoval_;
    std::vector<Ref<Behaviour>> pendingBehaviourRemoval_;
    // processRemovals' lists, kept with their capacity so a frame that removes
    // objects allocates nothing for them. It is never re-entered (callbacks only
    // queue more removals, which its loop then takes).
    std::vector<Ref<GameObject>> removalBatch_;
    std::vector<Ref<Behaviour>> behaviourRemovalBatch_;
    std::vector<GameObject*> removalDoomed_, removalSubtree_;
    // instantiate's lists (original, copy), kept with their capacity. Used only
    // before the copy is attached, so a copy made by a behaviour woken in that
    // attach finds them free.
    std::vector<std::pair<GameObject*, GameObject*>> copyObjects_, copyObjectIndex_;
    std::vector<std::pair<Behaviour*, Behaviour*>> copyBehaviourIndex_;
    // Lists of objects for activation, deactivation and attach passes, kept
    // with their capacity. Those passes nest (an enable may activate another
    // subtree), so each level borrows its own; a deque, so a list stays put
    // while a deeper level adds one.
    class ObjectList {
    public:
        explicit ObjectList(World& w);
        ~ObjectList();
        ObjectList(const ObjectList&) = delete;
        ObjectList& operator=(const ObjectList&) = delete;
        std::vector<GameObject*>& operator*() const { return list_; }
        std::vector<GameObject*>* operator->() const { return &list_; }

    private:
        World& world_;
        std::vector<GameObject*>& list_;
    };
    std::deque<std::vector<GameObject*>> objectLists_;
    std::size_t objectListsInUse_ = 0;
    struct DelayedRemoval {
        Ref<GameObject> target;
        double due;
    };
    std::vector<DelayedRemoval> delayedRemovals_;
    std::size_t peakObjects_ = 0;
    std::uint64_t madeOrRemoved_ = 0;

    // The scene flattened in hierarchy order, each entry with the end of its
    // subtree, made again at the first find after the hierarchy changed:
    // finds walk it instead of recursing. Not remade under a forEachWithTag
    // (its fn may change the hierarchy); a find there that sees it out of
    // date walks the hierarchy itself.
    struct Flat {
        GameObject* object;
        std::uint32_t subtreeEnd;
    };
    const std::vector<Flat>* flatOrder() const;
    void flatten(GameObject& o) const;
    std::uint64_t hierarchyChanges_ = 0;
    std::uint64_t frees_ = 0;
    mutable std::uint64_t flatAt_ = ~std::uint64_t{0};
    mutable std::vector<Flat> flat_;
    mutable int walking_ = 0;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posts_;
    std::vector<std::function<void()>> postsScratch_;
    std::vector<bool> focusEvents_;
    bool focused_ = true;
    bool capNext_ = false;
    bool inFrame_ = false;
    std::vector<std::function<void()>> betweenFrames_;
    FrameTimeFilter* frameTimeFilter_ = nullptr;
    bool quitRequested_ = false;
    bool unloading_ = false;
};

}  // namespace zel
