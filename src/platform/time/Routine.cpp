// Routine bookkeeping: registration with the owner, suspension into the
// world's runner, and safe destruction of a routine stopped while it runs.
#include "platform/time/Routine.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/time/RoutineRunner.h"

namespace zel {

Routine RoutinePromise::get_return_object() {
    owner->routines_.push_back(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    return {};
}

void RoutinePromise::finish(std::coroutine_handle<RoutinePromise> h) {
    auto& list = h.promise().owner->routines_;
    std::erase(list, h);
    h.destroy();
}

void WaitAwaiter::suspendRoutine(std::coroutine_handle<RoutinePromise> h, double seconds) {
    RoutinePromise& p = h.promise();
    p.running = false;
    if (p.stopRequested) {
        RoutinePromise::finish(h);
        return;
    }
    World& w = p.owner->world();
    w.routineRunner().wait(h, w.clock().time() + (seconds < 0 ? 0 : seconds), seconds < 0, w.clock().frameCount());
}

void RoutineRunner::wait(std::coroutine_handle<RoutinePromise> h, double wakeAt, bool nextFrameOnly,
                         std::uint64_t frame) {
    waits_.push_back({h, Ref<Behaviour>(h.promise().owner), h.promise().id, wakeAt, nextFrameOnly, frame});
}

void RoutineRunner::run(double now, std::uint64_t frame) {
    scratch_.clear();
    std::swap(scratch_, waits_);  // waits added while resuming go to the fresh list
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        Wait& w = scratch_[i];
        Behaviour* owner = w.owner.get();
        // Stopped routines were destroyed by their owner; skip their stale waits.
        if (!owner || std::find(owner->routines_.begin(), owner->routines_.end(), w.handle) == owner->routines_.end() ||
            w.handle.promise().id != w.id)
            continue;
        bool due = w.frame < frame && (w.nextFrameOnly || now >= w.wakeAt);
        if (!due) {
            waits_.push_back(w);
            continue;
        }
        w.handle.promise().running = true;
        w.handle.resume();
    }
    scratch_.clear();
}

}  // namespace zel
