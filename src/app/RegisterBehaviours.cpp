// Every behaviour class, one line each, under the name scene files use.
#include "app/RegisterBehaviours.h"

#include "app/demo/DemoAds.h"
#include "app/demo/DemoAnnouncer.h"
#include "app/demo/DemoBall.h"
#include "app/demo/DemoMenu.h"
#include "app/demo/DemoSpawner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/input/KeyBinding.h"
#include "platform/physics/BoxCollider.h"
#include "platform/picking/PointerBinding.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawingBehaviours.h"

#define ZEL_REGISTER(Class) zel::BehaviourRegistry::add<Class>(#Class)

void registerBehaviours() {
    // The engine's own behaviours that scenes name.
    zel::registerPhysicsBehaviours();
    zel::registerRenderBehaviours();
    zel::registerDrawingBehaviours();
    zel::registerAudioBehaviours();
    zel::registerInputBehaviours();
    zel::registerPickingBehaviours();

    registerRideBehaviours();
    registerRunUiBehaviours();
    registerMenusBehaviours();
    registerServicesBehaviours();
    // The demo scene's behaviours.
    ZEL_REGISTER(DemoSpawner);
    ZEL_REGISTER(DemoBall);
    ZEL_REGISTER(DemoAnnouncer);
    ZEL_REGISTER(DemoAds);
    ZEL_REGISTER(DemoMenu);
}
