// One frame of the game's main loop, shared by the runner and scenario
// scripts: input is blocked while an overlay is up and its pointer presses go
// to the overlay; the services and overlays run in real time; the World ticks
// unless a full-screen overlay (an ad, a services screen) covers it.
#pragma once

#include <memory>

#include "platform/core/WorldModule.h"

namespace zel {

class World;

// True when the World ticked.
bool runMainLoopFrame(World& world, double dt);

// Step 1, right after Input: hands the pointer events an overlay took to it,
// keeps the overlays' layout on the screen's size, and blocks the game's input
// while any overlay is up.
class OverlayInput final : public WorldModule {
public:
    void frameStart(World& world) override;
    static void route(World& world);
};

}  // namespace zel
