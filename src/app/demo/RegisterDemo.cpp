// The demo scene's behaviours, one line each.
#include "app/demo/RegisterDemo.h"

#include "app/demo/DemoAds.h"
#include "app/demo/DemoAnnouncer.h"
#include "app/demo/DemoBall.h"
#include "app/demo/DemoMenu.h"
#include "app/demo/DemoSpawner.h"
#include "platform/core/BehaviourRegistry.h"

// Hands the demo's behaviour classes to the registry; a new demo behaviour needs its own line and
// include here.
void registerDemoBehaviours() {
    ZEL_REGISTER(DemoSpawner);
    ZEL_REGISTER(DemoBall);
    ZEL_REGISTER(DemoAnnouncer);
    ZEL_REGISTER(DemoAds);
    ZEL_REGISTER(DemoMenu);
}
