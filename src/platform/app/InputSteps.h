// Scenario steps that drive the scripted input (docs/scenarios.md):
//   key down|up|press NAME, pointer down|move|up X Y, gamepad axis NAME VALUE.
// Each step queues its events and runs one frame (press: down, a frame, up, a
// frame), so what a script did is this frame's input when the next step runs.
#pragma once

namespace zel {

void addInputSteps();

}  // namespace zel
