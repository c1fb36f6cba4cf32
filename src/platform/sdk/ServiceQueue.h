// The clock and queue the local service backends answer through. Latencies run
// in real time (update() every real frame, also while a full-screen overlay
// stops the World), so a headless run with fixed frames answers on the same
// frames every time. A due callback is never run here: it is posted to the
// main-thread queue and reaches the game at step 1 of the next frame the World
// runs. Work that stands for the service's own threads runs in update() on a
// worker thread, joined before update() returns; whatever it completes is
// posted from that worker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sdk/Task.h"

namespace zel {

class ServiceQueue {
public:
    explicit ServiceQueue(MainThreadPost post);
    ~ServiceQueue();
    ServiceQueue(const ServiceQueue&) = delete;
    ServiceQueue& operator=(const ServiceQueue&) = delete;

    // Main thread. fn is posted to the main-thread queue once `seconds` have passed.
    void after(double seconds, std::function<void()> fn);
    // Main thread. Once `seconds` have passed, fn runs inside update() between
    // frames; it must not call game code (post for that).
    void work(double seconds, std::function<void()> fn);
    // Runs fn on a worker thread and waits for it.
    static void onWorker(const std::function<void()>& fn);

    void update(double realDt);
    double now() const { return now_; }
    std::size_t pending() const { return jobs_.size(); }
    const MainThreadPost& post() const { return post_; }
    // Posts fn now; dropped if the queue is gone before it runs.
    void postNow(std::function<void()> fn);

private:
    struct Job {
        double due;
        std::uint64_t seq;
        bool direct;
        std::function<void()> fn;
    };
    void add(double seconds, bool direct, std::function<void()> fn);

    MainThreadPost post_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<Job> jobs_;
    std::vector<Job> due_;
    double now_ = 0;
    std::uint64_t seq_ = 0;
};

}  // namespace zel
