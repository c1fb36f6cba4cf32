// Registers the behaviours of this folder under the names scene files use,
// one line each. Called from registerBehaviours() (src/app/RegisterBehaviours.cpp).
#include "app/RegisterBehaviours.h"
#include "platform/core/BehaviourRegistry.h"
#include "menus/BIKESelection.h"
#include "menus/levelSelection.h"
#include "menus/RunStartMenu.h"

#define ZEL_REGISTER(Class) zel::BehaviourRegistry::add<Class>(#Class)

void registerMenusBehaviours() {
    ZEL_REGISTER(BIKESelection);
    ZEL_REGISTER(levelSelection);
    ZEL_REGISTER(RunStartMenu);
}
