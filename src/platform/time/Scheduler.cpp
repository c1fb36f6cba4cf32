// Timer heap with lazy cancellation.
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"

namespace zel {

// Pushes one entry on the heap; a negative interval means a single call. pass_ is at least 1, so
// the mark 0 given outside a pass matches no pass, while an entry added by a running call carries
// the current mark and is set aside by run() when popped.
void Scheduler::add(Behaviour* owner, const void* key, Invoker fn, double due, double interval,
                    const MethodInfo* method) {
    // Added during a pass: eligible from the next frame on.
    std::uint64_t pass = running_ ? pass_ : 0;
    heap_.push_back({due, ++seq_, interval, Ref<Behaviour>(owner), owner, key, fn, method, pass, false});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

// Only marks entries, so the heap order holds and a running call may use it; run() discards marked
// entries as they surface. deferred_ is marked too, since its entries return to the heap after the
// pass.
void Scheduler::cancel(const Behaviour* owner, const void* key) {
    for (auto& e : heap_)
        if (e.ownerPtr == owner && (key == nullptr || e.key == key)) e.dead = true;
    for (auto& e : deferred_)
        if (e.ownerPtr == owner && (key == nullptr || e.key == key)) e.dead = true;
}

// A null key is no wildcard here, unlike in cancel().
bool Scheduler::pending(const Behaviour* owner, const void* key) const {
    auto match = [&](const Entry& e) { return !e.dead && e.ownerPtr == owner && e.key == key && e.owner; };
    return std::any_of(heap_.begin(), heap_.end(), match) || std::any_of(deferred_.begin(), deferred_.end(), match);
}

std::size_t Scheduler::size() const {
    std::size_t n = 0;
    for (auto& e : heap_) n += !e.dead;
    for (auto& e : deferred_) n += !e.dead;
    return n;
}

void Scheduler::run(double now) {
    running_ = true;
    ++pass_;
    int calls = 0;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        // Copied out, because the call below may add entries and reallocate the heap.
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.dead) continue;
        if (e.pass == pass_) {  // added (or zero-interval repeat fired) in this pass
            deferred_.push_back(e);
            continue;
        }
        Behaviour* owner = e.owner.get();
        if (!owner || owner->isRemoved()) continue;
        if (e.interval >= 0) {
            // Re-arm before the call, so the call may cancel it.
            Entry next = e;
            // Counted from the due time, not from now, so lateness does not add up: due 1.0 with
            // interval 0.5 at now 2.1 runs for 1.0, 1.5 and 2.0, then waits for 2.5.
            next.due = e.due + e.interval;
            next.seq = ++seq_;
            // Without this mark a zero interval would stay due and repeat until the call limit.
            if (e.interval <= 0) next.pass = pass_;
            heap_.push_back(next);
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
        if (e.fn) e.fn(owner);
        else e.method->invoke(owner, MethodArg{});
        if (++calls >= kMaxCallsPerFrame) {
            Log::errorOnce("scheduler-runaway", "Scheduler: more than 10000 calls due in one frame; the rest wait");
            break;
        }
    }
    // Put back only after the loop; earlier they would be popped again at once, still due.
    for (auto& e : deferred_) {
        if (e.dead) continue;
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    deferred_.clear();
    // Drop cancelled entries now and then so the heap does not grow with them.
    if (heap_.size() > 64) {
        std::size_t dead =
            static_cast<std::size_t>(std::count_if(heap_.begin(), heap_.end(), [](const Entry& x) { return x.dead; }));
        if (dead * 2 > heap_.size()) {
            std::erase_if(heap_, [](const Entry& x) { return x.dead; });
            std::make_heap(heap_.begin(), heap_.end(), later);
        }
    }
    running_ = false;
}

}  // namespace zel
