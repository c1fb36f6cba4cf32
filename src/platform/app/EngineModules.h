// The engine modules every World of the game runs, installed in one visible
// order (installEngineModules). The runner and the test world both install
// them, so tests play the same engine the game does, and both check once
// afterwards that every required module is there.
#pragma once

#include <string>

namespace zel {

class World;

struct ModuleOptions {
    bool headless = true;
    bool services = true;  // the outside services' local backends
    std::string dataDir;   // where the services keep their files; empty: the data folder
};

// Installs every engine module but the renderer, in the order written in
// EngineModules.cpp. The render module is the one module added after it, by
// the display set-up (setUpDisplay), so it is last at every point it hooks.
void installEngineModules(World& world, const ModuleOptions& options = {});

// Every module that `X::of(world)` may be asked for is there; a missing one is
// reported in one line ("this world has no X module") and the program stops.
void requireEngineModules(World& world);

}  // namespace zel
