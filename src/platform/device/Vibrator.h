// Vibration: a gamepad rumble where there is one (the SDL side adds it), else a
// log line. The recording vibrator keeps the durations asked for.
#pragma once

#include <vector>

namespace zel {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(int milliseconds) = 0;
};

class LogVibrator final : public Vibrator {
public:
    void vibrate(int milliseconds) override;
};

class RecordingVibrator final : public Vibrator {
public:
    void vibrate(int milliseconds) override { pulses_.push_back(milliseconds); }
    const std::vector<int>& pulses() const { return pulses_; }

private:
    std::vector<int> pulses_;
};

}  // namespace zel
