// Delayed and repeating calls of behaviour methods, in scaled game time.
// Each frame every due occurrence runs in time order (a repeat that fell behind
// catches up), up to a bound that logs a runaway. A call added while calls are
// running waits for the next frame; a cancelled call never runs, even when it
// was due in the same pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace zel {

class Behaviour;
struct MethodInfo;

class Scheduler {
public:
    using Invoker = void (*)(Behaviour*);
    static constexpr int kMaxCallsPerFrame = 10000;

    // Either fn or method (a call by registered name) is set.
    void add(Behaviour* owner, const void* key, Invoker fn, double due, double interval,
             const MethodInfo* method = nullptr);
    // key == nullptr cancels every call of the owner.
    void cancel(const Behaviour* owner, const void* key);
    bool pending(const Behaviour* owner, const void* key) const;
    void run(double now);
    std::size_t size() const;
    void clear() { heap_.clear(); }

private:
    struct Entry {
        double due;
        std::uint64_t seq;
        double interval;  // < 0: once
        Ref<Behaviour> owner;
        const Behaviour* ownerPtr;  // identity for cancel, valid while owner lives
        const void* key;
        Invoker fn;
        const MethodInfo* method;
        std::uint64_t pass;  // pass in which it was added or last fired (interval 0)
        bool dead;
    };
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;
    std::uint64_t seq_ = 0;
    std::uint64_t pass_ = 1;
    bool running_ = false;
};

}  // namespace zel
