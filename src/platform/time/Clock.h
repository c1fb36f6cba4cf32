// Frame time, fixed physics step and the time scale. frameTime() is
// min(dt, cap) x timeScale (the fixed step inside onPhysicsStep; 0 while paused);
// realFrameTime() is unscaled, for overlays, the GUI and diagnostics.
#pragma once

#include <cstdint>

namespace zel {

class Clock {
public:
    // The game's physics step; a scene may set its own (the traffic benchmark runs at 1/60 s).
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxFrameDelta = 1.0 / 3.0;
    static constexpr int kMaxStepsPerFrame = 5;

    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }

    double frameTime() const { return inPhysicsStep_ ? fixedStep_ : scaledDelta_; }
    double realFrameTime() const { return realDelta_; }
    double fixedStep() const { return fixedStep_; }
    // Takes effect from the next frame's steps; a step of 0 or less is ignored.
    void setFixedStep(double step) {
        if (step > 0) fixedStep_ = step;
    }
    // Scaled seconds since the world started (timers and waits run on this).
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frame_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Called by the World at the start of each frame; `capNext` caps this dt hard
    // (the first frame after an overlay or a restore).
    void beginFrame(double dt, bool capNext);
    // Physics steps due this frame (consumes the accumulator).
    int takeSteps();
    // How far this frame's time lies past the last step, in steps (0 to 1):
    // drawing places what physics moves this far from its previous step's pose
    // towards its last one. Read only for drawing, never by the rules.
    double stepFraction() const;
    void setInPhysicsStep(bool on) { inPhysicsStep_ = on; }

    // Everything that carries from one frame to the next: a replay puts the
    // clock back where the recorded run started, so every timer, wait and
    // physics step falls on the same frame as it did then.
    struct State {
        double time = 0, realTime = 0, accumulator = 0, timeScale = 1;
        std::uint64_t frame = 0;
    };
    State state() const { return {time_, realTime_, accumulator_, timeScale_, frame_}; }
    void restore(const State& s) {
        time_ = s.time;
        realTime_ = s.realTime;
        accumulator_ = s.accumulator;
        timeScale_ = s.timeScale;
        frame_ = s.frame;
    }

private:
    double timeScale_ = 1.0;
    double scaledDelta_ = 0;
    double realDelta_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    double accumulator_ = 0;
    double fixedStep_ = kFixedStep;
    std::uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace zel
