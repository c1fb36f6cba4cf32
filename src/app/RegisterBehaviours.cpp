// Every behaviour class, one line each, under the name scene files use.
#include "app/RegisterBehaviours.h"

#include "app/demo/DemoAnnouncer.h"
#include "app/demo/DemoBall.h"
#include "app/demo/DemoSpawner.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/render/RenderBehaviours.h"

#define ZEL_REGISTER(Class) zel::BehaviourRegistry::add<Class>(#Class)

void registerBehaviours() {
    zel::registerRenderBehaviours();
    registerRideBehaviours();
    registerRunUiBehaviours();
    registerMenusBehaviours();
    registerServicesBehaviours();
    // The demo scene's behaviours.
    ZEL_REGISTER(DemoSpawner);
    ZEL_REGISTER(DemoBall);
    ZEL_REGISTER(DemoAnnouncer);
}
