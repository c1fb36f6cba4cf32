// The two ends of a replay on a running World. A ReplayRecorder, set as the
// World's frame-time filter and the Input's tap, keeps each frame's dt (rounded
// to the file's unit, and that rounded dt is what the World then runs on, so a
// replay feeds exactly what the run used) and the events that frame drained.
// A ReplayPlayer, set as the frame-time filter and the Input's backend, hands
// them back frame by frame. Neither allocates in a steady frame once reserved.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/app/ReplayFile.h"
#include "platform/core/World.h"

namespace zel {

class ReplayRecorder final : public FrameTimeFilter, public InputTap {
public:
    // Room for ten minutes at 60 frames a second before any growth.
    static constexpr std::size_t kReservedFrames = 36000;
    static constexpr std::size_t kReservedEvents = 8192;

    // Starts a fresh tape in `file` (its frames and events are cleared).
    explicit ReplayRecorder(ReplayFile& file);
    double frameTime(double dt, bool capNext) override;
    void drained(const std::vector<InputEvent>& events) override;

private:
    ReplayFile& file_;
    bool frameOpen_ = false;  // a frame began: its drain is the one to keep
};

class ReplayPlayer final : public FrameTimeFilter, public InputBackend {
public:
    explicit ReplayPlayer(const ReplayFile& file) : file_(file) {}
    double frameTime(double dt, bool capNext) override;
    void drain(std::vector<InputEvent>& out) override;

    // Called from frameTime when the tape has no frame left (the dt given is
    // then the World's own); it may take the player off the World.
    std::function<void()> onEnd;
    // Windowed slow motion: from this frame on each frame is shown `slowFactor`
    // times as long (the World still runs the recorded dt: the run stays exact).
    std::size_t slowFrom = SIZE_MAX;
    double slowFactor = 1;
    bool paced = false;  // a window: real time may pass between frames

    std::size_t played() const { return next_; }
    bool finished() const { return next_ >= file_.frames.size(); }
    bool inSlowMotion() const { return next_ > slowFrom && !finished(); }

private:
    const ReplayFile& file_;
    std::size_t next_ = 0;
    const ReplayFrame* current_ = nullptr;
};

}  // namespace zel
