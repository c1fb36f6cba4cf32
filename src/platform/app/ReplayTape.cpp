// Recording and playing a run's frames.
#include "platform/app/ReplayTape.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zel {

ReplayRecorder::ReplayRecorder(ReplayFile& file) : file_(file) {
    file_.frames.clear();
    file_.events.clear();
    file_.track.clear();
    file_.frames.reserve(kReservedFrames);
    file_.events.reserve(kReservedEvents);
    file_.track.reserve(kReservedFrames / 12);
}

double ReplayRecorder::frameTime(double dt, bool capNext) {
    // The clock's hard cap is applied here, so the replay (which has no
    // overlay closing) runs the very dt the clock took.
    if (capNext) dt = std::min(dt, 1.0 / 30.0);
    std::uint32_t units = ReplayFile::toUnits(dt);
    file_.frames.push_back({units, static_cast<std::uint32_t>(file_.events.size()), 0});
    frameOpen_ = true;
    return ReplayFile::toSeconds(units);
}

void ReplayRecorder::drained(const std::vector<InputEvent>& events) {
    // A drain with no frame begun is the halted World's (an ad up): those
    // events went to the overlay, never to the run.
    if (!frameOpen_) return;
    frameOpen_ = false;
    ReplayFrame& f = file_.frames.back();
    f.eventCount = static_cast<std::uint32_t>(events.size());
    file_.events.insert(file_.events.end(), events.begin(), events.end());
}

double ReplayPlayer::frameTime(double dt, bool) {
    if (finished()) {
        current_ = nullptr;
        if (onEnd) onEnd();  // may destroy this player: nothing after it
        return dt;
    }
    current_ = &file_.frames[next_++];
    double recorded = ReplayFile::toSeconds(current_->dtUnits);
    if (paced && next_ > slowFrom && slowFactor > 1)
        std::this_thread::sleep_for(std::chrono::duration<double>(recorded * (slowFactor - 1)));
    return recorded;
}

void ReplayPlayer::drain(std::vector<InputEvent>& out) {
    if (!current_) return;
    auto first = file_.events.begin() + current_->firstEvent;
    out.insert(out.end(), first, first + current_->eventCount);
    current_ = nullptr;
}

}  // namespace zel
