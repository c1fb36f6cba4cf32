// The loading spinner: spins every frame and, one second (game time) after it
// first shows, starts loading the chosen location in the background. The
// loaded scene replaces the current one when it is ready.
#include "run_ui/LoadingSpin.h"

#include <string>

#include "menus/levelSelection.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace zel;

void LoadingSpin::describe(ClassInfo<LoadingSpin>& info) { FIELD(info, LoadingSpin, rotationDirection); }

void LoadingSpin::onFrame() { transform().rotate(rotationDirection * world().clock().frameTime()); }

void LoadingSpin::onFirstActive() { loadAfterASecond(); }

Routine LoadingSpin::loadAfterASecond() {
    co_await waitSeconds(1.0);
    const std::string& name = levelSelection::levelName;
    // No location chosen, or one that is not a scene: stay where we are.
    if (name.empty() || world().scenes().canonicalName(name).empty()) {
        Log::error("LoadingSpin: no scene named \"" + name + "\" to load; staying in " + world().scenes().activeName());
        co_return;
    }
    world().scenes().loadAsync(name);
}
