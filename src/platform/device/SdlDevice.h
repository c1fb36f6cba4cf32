// The device pieces of a windowed run: links open in the user's browser
// through SDL_OpenURL (which reports success even when nothing opened, so it
// is fire-and-forget and the link is logged), and vibration rumbles the first
// connected gamepad, or logs a line when there is none.
#pragma once

#include <functional>
#include <string>

#include "platform/device/LinkOpener.h"
#include "platform/device/Vibrator.h"

namespace zel {

class SdlLinkOpener final : public LinkOpener {
public:
    void open(const std::string& url) override;
};

class RumbleVibrator final : public Vibrator {
public:
    // rumble(ms) returns false when no gamepad can rumble.
    explicit RumbleVibrator(std::function<bool(int)> rumble) : rumble_(std::move(rumble)) {}
    void vibrate(int milliseconds) override;

private:
    std::function<bool(int)> rumble_;
    LogVibrator fallback_;
};

}  // namespace zel
