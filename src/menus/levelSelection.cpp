// The chosen location's scene name (the location menu itself comes with the menus).
#include "menus/levelSelection.h"

#include "platform/core/ClassInfo.h"

using namespace zel;

void levelSelection::describe(ClassInfo<levelSelection>& info) {
    STATIC(info, levelSelection, Instance);
    STATIC(info, levelSelection, levelName);
}

void levelSelection::onWake() { Instance = this; }
