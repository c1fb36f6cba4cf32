// The workers behind Ahead jobs.
#include "platform/core/Ahead.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace zel {

namespace {

// Runs queued jobs on a small set of threads. queueAhead() pushes a job into one of two queues and
// wakes a worker, which empties soon_ before it looks at later_. One mutex guards the queues, the
// thread list and the stop flag.
class Workers {
public:
    static Workers& get() {
        static Workers w;
        return w;
    }
    void push(std::shared_ptr<AheadJob> job, AheadWhen when) {
        {
            std::lock_guard<std::mutex> lock(m_);
            // Checked under the lock, so two first pushes cannot both start threads.
            if (threads_.empty())
                for (int i = aheadWorkers(); i > 0; --i) threads_.emplace_back([this] { work(); });
            (when == AheadWhen::Soon ? soon_ : later_).push_back(std::move(job));
        }
        wake_.notify_one();
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void work() {
        for (;;) {
            std::shared_ptr<AheadJob> job;
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [&] { return stop_ || !soon_.empty() || !later_.empty(); });
                // Tested before the queues, so at exit the join waits only for jobs already
                // running.
                if (stop_) return;
                auto& queue = soon_.empty() ? later_ : soon_;
                job = std::move(queue.front());
                queue.pop_front();
            }
            // Runs outside the lock, so other threads can push and take meanwhile.
            job->runIfUnclaimed();
        }
    }
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AheadJob>> soon_, later_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace

int aheadWorkers() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    // hardware_concurrency() may report 0, which still gives 1 worker; 3 cores give 2, and 16 give
    // 4.
    return std::clamp(cores - 1, 1, 4);
}

void queueAhead(std::shared_ptr<AheadJob> job, AheadWhen when) { Workers::get().push(std::move(job), when); }

}  // namespace zel
