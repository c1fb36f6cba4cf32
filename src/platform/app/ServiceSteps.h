// Scenario steps on the outside services (docs/scenarios.md):
//   expect overlay "TEXT"    the top overlay's title, text or one of its lines
//                            contains TEXT (a services screen, a login, a share)
//   expect analytics "TEXT"  a line of the analytics log in the data folder
//                            contains TEXT (an event or a user property sent)
#pragma once

namespace zel {

void addServiceSteps();

}  // namespace zel
