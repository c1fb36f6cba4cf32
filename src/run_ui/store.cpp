// An empty behaviour.
#include "run_ui/store.h"

#include "platform/core/ClassInfo.h"

void store::describe(zel::ClassInfo<store>&) {}
