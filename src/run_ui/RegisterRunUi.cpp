// Registers the behaviours of this folder under the names scene files use,
// one line each. Called from registerBehaviours() (src/app/RegisterBehaviours.cpp).
#include "app/RegisterBehaviours.h"
#include "platform/core/BehaviourRegistry.h"
#include "run_ui/tweens.h"
#include "run_ui/EditorScriptCS.h"
#include "run_ui/LoadingSpin.h"
#include "run_ui/store.h"

#define ZEL_REGISTER(Class) zel::BehaviourRegistry::add<Class>(#Class)

void registerRunUiBehaviours() {
    ZEL_REGISTER(tweens);
    ZEL_REGISTER(EditorScriptCS);
    ZEL_REGISTER(LoadingSpin);
    ZEL_REGISTER(store);
}
