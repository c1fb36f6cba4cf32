// Every folder's behaviour classes, under the names scene files use.
#include "app/RegisterBehaviours.h"

#include "app/bench/RegisterBench.h"
#include "app/demo/RegisterDemo.h"
#include "menus/RegisterMenus.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/KeyBinding.h"
#include "platform/physics/BoxCollider.h"
#include "platform/picking/PointerBinding.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawingBehaviours.h"
#include "ride/RegisterRide.h"
#include "run_ui/RegisterRunUi.h"
#include "services/RegisterServices.h"

// Calls the registration function of each engine area and then of each game folder, so a new
// folder's classes reach scene files only once its call is added here. The scene benchmarks guard
// this with a static flag to run it once per process, before any scene loads.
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
    registerDemoBehaviours();
    registerBenchBehaviours();
}
