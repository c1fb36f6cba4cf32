// Service time: jobs due in real time, in the order they were asked for.
#include "platform/sdk/ServiceQueue.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace zel {

ServiceQueue::ServiceQueue(MainThreadPost post) : post_(std::move(post)) {}

ServiceQueue::~ServiceQueue() = default;

void ServiceQueue::after(double seconds, std::function<void()> fn) { add(seconds, false, std::move(fn)); }

void ServiceQueue::work(double seconds, std::function<void()> fn) { add(seconds, true, std::move(fn)); }

void ServiceQueue::add(double seconds, bool direct, std::function<void()> fn) {
    Job j{now_ + std::max(0.0, seconds), ++seq_, direct, std::move(fn)};
    // Sorted by due time; equal times keep their order.
    auto at = std::upper_bound(jobs_.begin(), jobs_.end(), j.due, [](double d, const Job& o) { return d < o.due; });
    jobs_.insert(at, std::move(j));
}

void ServiceQueue::onWorker(const std::function<void()>& fn) {
    std::thread worker(fn);
    worker.join();
}

void ServiceQueue::update(double realDt) {
    now_ += std::max(0.0, realDt);
    constexpr double kSlack = 1e-9;  // frame sums of 1/60 must meet a latency of 0.5
    auto end = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due > now_ + kSlack; });
    if (end == jobs_.begin()) return;
    due_.assign(std::make_move_iterator(jobs_.begin()), std::make_move_iterator(end));
    jobs_.erase(jobs_.begin(), end);
    // Jobs added by a running job wait for a later update.
    for (auto& j : due_) {
        if (j.direct) j.fn();
        else postNow(std::move(j.fn));
    }
    due_.clear();
}

void ServiceQueue::postNow(std::function<void()> fn) {
    if (!post_) return;
    post_([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

}  // namespace zel
