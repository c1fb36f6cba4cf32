// Browser links and gamepad rumble.
#include "platform/device/SdlDevice.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace zel {

void SdlLinkOpener::open(const std::string& url) {
    Log::debug("open link " + url);
    // The answer says nothing about whether a browser came up: ignore it.
    (void)SDL_OpenURL(url.c_str());
}

void RumbleVibrator::vibrate(int milliseconds) {
    if (rumble_ && rumble_(milliseconds)) return;
    fallback_.vibrate(milliseconds);
}

}  // namespace zel
