/*
 * Calls four modules' step registrations, at most once per process.
 */
#include "platform/app/ScenarioSteps.h"

#include "platform/app/DeviceSteps.h"
#include "platform/app/InputSteps.h"
#include "platform/app/PrefsSteps.h"
#include "platform/app/ServiceSteps.h"

namespace zel {

void addEngineSteps() {
    static bool added = false;
    // A second pass would stop the program: addStepKind refuses existing keys.
    if (added) return;
    added = true;
    addInputSteps();
    addPrefsSteps();
    addDeviceSteps();
    addServiceSteps();
}

}  // namespace zel
