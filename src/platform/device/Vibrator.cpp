// The vibrator of a machine without a rumble: one log line per pulse.
#include "platform/device/Vibrator.h"

#include <string>

#include "platform/core/Log.h"

namespace zel {

void LogVibrator::vibrate(int milliseconds) { Log::debug("vibrate " + std::to_string(milliseconds) + " ms"); }

}  // namespace zel
