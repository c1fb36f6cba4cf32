// The engine modules every World of the game runs, in frame-point order
// (tweens before visibility at the after-late-frame point). The runner and the
// test world both install them, so tests play the same engine the game does.
#pragma once

namespace zel {

class World;

struct ModuleOptions {
    bool headless = true;
};

void installEngineModules(World& world, const ModuleOptions& options = {});

}  // namespace zel
