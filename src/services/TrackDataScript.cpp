// The screen report of a scene.
#include "services/TrackDataScript.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "services/GameAnalytics.h"

using namespace zel;

// No fields or statics to register.
void TrackDataScript::describe(ClassInfo<TrackDataScript>&) {}

// The name is read at this call, so a late activation reports the scene active then.
void TrackDataScript::onFirstActive() { GameAnalytics::TrackData(world(), world().scenes().activeName()); }
