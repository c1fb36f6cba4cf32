// A part of the engine that the World drives at fixed points of its frame
// (input, physics, tweens, visibility, rendering, sound). Modules are added at
// start-up and run in the order they were added at each point.
#pragma once

namespace zel {

class World;
class GameObject;
class Behaviour;

class WorldModule {
public:
    virtual ~WorldModule() = default;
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
    // destroy() was called on this object (it leaves physics at once).
    virtual void objectRemoved(GameObject&) {}
    // The object left the hierarchy's active set (deactivated or removed).
    virtual void objectDeactivated(GameObject&) {}
    // Just before a behaviour's memory is freed: drop every pointer to it.
    virtual void behaviourFreed(Behaviour&) {}
    // A scene finished loading (after its wake and enable passes).
    virtual void sceneLoaded(World&) {}
};

}  // namespace zel
