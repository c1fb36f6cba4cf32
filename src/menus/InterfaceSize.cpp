// The interface scale at scene start.
#include "menus/InterfaceSize.h"

#include "menus/MoreSettings.h"

void InterfaceSize::onWake() { MoreSettings::applyInterfaceSize(world()); }
