// The garage's chosen bike index (the garage menu itself comes with the menus).
#include "menus/BIKESelection.h"

#include "platform/core/ClassInfo.h"

using namespace zel;

void BIKESelection::describe(ClassInfo<BIKESelection>& info) { STATIC(info, BIKESelection, BIKEIndex); }
