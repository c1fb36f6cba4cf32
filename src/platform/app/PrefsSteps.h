// Scenario steps on the preferences (docs/scenarios.md):
//   prefs set int|float|string KEY VALUE, prefs delete KEY, prefs clear,
//   expect prefs KEY OP VALUE, expect prefs KEY absent.
// VALUE is read in the stored value's own type (= 0.1 holds for a float 0.1f).
#pragma once

namespace zel {

void addPrefsSteps();

}  // namespace zel
