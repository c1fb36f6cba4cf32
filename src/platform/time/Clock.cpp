// Frame timing.
#include "platform/time/Clock.h"

#include <algorithm>

namespace zel {

void Clock::beginFrame(double dt, bool capNext) {
    if (dt < 0) dt = 0;
    double capped = std::min(dt, capNext ? 1.0 / 30.0 : kMaxFrameDelta);
    ++frame_;
    realDelta_ = dt;
    realTime_ += dt;
    scaledDelta_ = capped * timeScale_;
    time_ += scaledDelta_;
    accumulator_ += scaledDelta_;
}

int Clock::takeSteps() {
    // A small epsilon keeps 1/60 s frames from drifting a step late through rounding.
    constexpr double kEps = 1e-9;
    int steps = 0;
    while (accumulator_ + kEps >= fixedStep_ && steps < kMaxStepsPerFrame) {
        accumulator_ -= fixedStep_;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ > fixedStep_) accumulator_ = 0;  // drop the backlog
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

double Clock::stepFraction() const {
    // takeSteps leaves the accumulator in [0, step) except when it dropped a backlog.
    return std::clamp(accumulator_ / fixedStep_, 0.0, 1.0);
}

}  // namespace zel
