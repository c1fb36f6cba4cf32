// The more-games link from the services' settings.
#include "services/MoreGames.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/Services.h"

using namespace zel;

void openMoreGames(World& world, std::string_view who) {
    Services* services = Services::find(world);
    // Live services come first. Without them the same setting is loaded from the content and data
    // folders, so the link also works in a scene that has no services object.
    std::string link = services
                           ? services->settings().links.moreGames
                           : loadServiceSettings(world.scenes().contentDir(), dataDirectory().string()).links.moreGames;
    if (link.empty()) {
        // The key starts with who, so each caller gets its own single error line.
        Log::errorOnce(std::string(who) + ".moreGames", std::string(who) + ": no more-games link in the settings");
        return;
    }
    Device::openLink(link);
}
