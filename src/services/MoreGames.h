// The more-games link, opened from the run's results and from the title: its
// address is a setting of the outside services (content/settings.json,
// overridden from the data folder), read from the live services where the
// scene has them.
#pragma once

#include <string_view>

namespace zel {
class World;
}

// Opens the link in the browser or store app; one error line, naming `who`,
// when the settings hold none.
void openMoreGames(zel::World& world, std::string_view who);
