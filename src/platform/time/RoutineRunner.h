// Resumes waiting routines at frame step 5: waitSeconds in scaled time,
// nextFrame on every frame. A wait that began in this frame resumes no earlier
// than the next one.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace zel {

class Behaviour;
struct RoutinePromise;

class RoutineRunner {
public:
    void wait(std::coroutine_handle<RoutinePromise> h, double wakeAt, bool nextFrameOnly, std::uint64_t frame);
    void run(double now, std::uint64_t frame);
    std::size_t waiting() const { return waits_.size(); }

private:
    struct Wait {
        std::coroutine_handle<RoutinePromise> handle;
        Ref<Behaviour> owner;
        std::uint64_t id;
        double wakeAt;
        bool nextFrameOnly;
        std::uint64_t frame;
    };
    std::vector<Wait> waits_;
    std::vector<Wait> scratch_;
};

}  // namespace zel
