// Work started ahead on a few worker threads that the whole process shares
// (painting textures, synthesising sound clips), and taken later by the thread
// that needs its result. Whoever claims a job first runs it: a worker, or the
// taker when no worker has reached it yet, so a taker never waits behind the
// queue. A job holds its own copy of its function: one whose result nobody
// takes any more (its owner is gone) leaves nothing dangling. The workers
// start on first use and are stopped and joined at exit; jobs still queued
// then are dropped, since nobody waits on them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace zel {

class AheadJob {
public:
    virtual ~AheadJob() = default;
    // The worker side: runs the job unless someone claimed it first.
    void runIfUnclaimed() {
        if (claim()) runClaimed();
    }
    // Whether the result is made (taking it then waits for nothing).
    bool done() const { return state_ == Done; }

protected:
    // Runs it here, or waits for whoever claimed it first.
    void finish() {
        if (claim()) {
            runClaimed();
            return;
        }
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [&] { return state_ == Done; });
    }
    virtual void work() = 0;

private:
    enum State { Queued, Running, Done };
    bool claim() {
        int expected = Queued;
        return state_.compare_exchange_strong(expected, Running);
    }
    void runClaimed() {
        work();
        std::lock_guard<std::mutex> lock(m_);
        state_ = Done;
        done_.notify_all();
    }
    std::atomic<int> state_{Queued};
    std::mutex m_;
    std::condition_variable done_;
};

// When a job's result is wanted: Soon jobs are taken by the workers before
// any Later one (a scene's textures, uploaded before its first frame is
// drawn, go before its sound clips, joined after it), each kind in order.
enum class AheadWhen { Soon, Later };

// Queues a job for the workers.
void queueAhead(std::shared_ptr<AheadJob> job, AheadWhen when = AheadWhen::Soon);
// How many workers there are: the cores this process may run on, less the one
// the caller keeps busy, from 1 to 4.
int aheadWorkers();

template <class T>
class Ahead final : public AheadJob {
public:
    explicit Ahead(std::function<T()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<Ahead> start(std::function<T()> fn, AheadWhen when = AheadWhen::Soon) {
        auto job = std::make_shared<Ahead>(std::move(fn));
        queueAhead(job, when);
        return job;
    }
    // The result, once: computed here if no worker has started it.
    T take() {
        finish();
        return std::move(result_);
    }

private:
    void work() override { result_ = fn_(); }
    std::function<T()> fn_;
    T result_{};
};

}  // namespace zel
