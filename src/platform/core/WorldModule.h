// A part of the engine that the World drives at fixed points of its frame
// (input, physics, tweens, visibility, rendering, sound). Modules are added at
// start-up (installEngineModules, in one visible order) and run in the order
// they were added at each point. The World keeps at most one of each type, in
// a slot of its own, so a module is found in O(1) by its type.
#pragma once

#include <cstddef>

namespace zel {

class World;
class GameObject;
class Behaviour;

class WorldModule {
public:
    virtual ~WorldModule() = default;
    // Added to `world`: a module that needs another looks it up here, so a
    // missing one is a start-up fault rather than a first-frame one.
    virtual void installed(World&) {}
    // Step 1: input edges for this frame.
    virtual void frameStart(World&) {}
    // Step 2, after onPhysicsStep of every behaviour: simulate one fixed step and
    // dispatch its contacts and triggers.
    virtual void physicsStep(World&, double /*step*/) {}
    // Step 6, after onLateFrame: tweens, then visibility.
    virtual void afterLateFrame(World&) {}
    // Step 7: GUI input events before onGui, then drawing after it.
    virtual void guiEvents(World&) {}
    virtual void render(World&) {}
    // Step 7, last: after every module's render (work that waited for the
    // frame's drawing to be done joins here).
    virtual void afterRender(World&) {}
    // destroy() was called on this object (it leaves physics at once).
    virtual void objectRemoved(GameObject&) {}
    // The object left the hierarchy's active set (deactivated or removed).
    virtual void objectDeactivated(GameObject&) {}
    // Just before a behaviour's memory is freed: drop every pointer to it.
    virtual void behaviourFreed(Behaviour&) {}
    // A scene finished loading (after its wake and enable passes).
    virtual void sceneLoaded(World&) {}
};

// Each module type's slot number, handed out the first time the type is asked for.
std::size_t nextModuleSlot();
template <class M>
std::size_t moduleSlot() {
    static const std::size_t slot = nextModuleSlot();
    return slot;
}

}  // namespace zel
