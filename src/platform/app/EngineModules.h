// The engine modules every World of the game runs, in frame-point order
// (tweens before visibility at the after-late-frame point). The runner and the
// test world both install them, so tests play the same engine the game does.
#pragma once

#include <string>

namespace zel {

class World;

struct ModuleOptions {
    bool headless = true;
    bool services = true;   // the outside services' local backends
    std::string dataDir;    // where the services keep their files; empty: the data folder
};

void installEngineModules(World& world, const ModuleOptions& options = {});

}  // namespace zel
