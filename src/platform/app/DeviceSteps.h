// Scenario steps on the device (docs/scenarios.md):
//   date YYYY-MM-DD, network online|offline, expect date YYYY-MM-DD,
//   expect network online|offline, expect popup "TITLE", expect popups N,
//   answer popup yes|no (the oldest popup on screen).
#pragma once

namespace zel {

void addDeviceSteps();

}  // namespace zel
