// Scenario steps on the outside services (docs/scenarios.md):
//   expect overlay "TEXT"    the top overlay's title, text or one of its lines
//                            contains TEXT (a services screen, a login, a share)
//   expect file NAME "TEXT"  a line of the data folder's file NAME contains TEXT
//                            (analytics.log: the events and user properties
//                            sent; shares.jsonl: the links shared)
#pragma once

namespace zel {

void addServiceSteps();

}  // namespace zel
