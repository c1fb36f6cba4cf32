// Every engine module's scenario steps, beside the core ones Scenario.cpp holds.
// The first call adds them all; later calls do nothing, so a runner and a test
// in one process may both call it. Two modules adding the same step name is a
// fault (Scenario::addStepKind), whichever order they come in.
#pragma once

namespace zel {

void addEngineSteps();

}  // namespace zel
