// A service's pending result, shaped like the SDK tasks the game continues with.
// A TaskSource completes it from any thread (the local backends do it from a
// worker); every continuation is handed to the main-thread queue, so game code
// in a continuation runs on the main thread at step 1 of a frame and may touch
// the preferences store and plain statics without locks. A continuation added
// after completion is queued at once; each runs exactly once.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zel {

using MainThreadPost = std::function<void(std::function<void()>)>;

template <class T>
class Task;

namespace detail {
template <class T>
struct TaskState {
    std::mutex mutex;
    bool done = false;
    bool faulted = false;
    std::string error;
    T value{};
    std::vector<std::function<void(const Task<T>&)>> continuations;
    MainThreadPost post;
};
}  // namespace detail

template <class T>
class Task {
public:
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : s_(std::move(s)) {}

    bool valid() const { return s_ != nullptr; }
    bool completed() const {
        return read([](auto& s) { return s.done; });
    }
    // Finished without a result (error() says why).
    bool faulted() const {
        return read([](auto& s) { return s.faulted; });
    }
    std::string error() const {
        return read([](auto& s) { return s.error; });
    }
    // The result once completed (a default value while pending or faulted).
    T result() const {
        return read([](auto& s) { return s.value; });
    }

    // fn runs on the main thread after the task completes, successful or not.
    void then(std::function<void(const Task<T>&)> fn) const {
        if (!s_ || !fn) return;
        std::unique_lock lock(s_->mutex);
        if (!s_->done) {
            s_->continuations.push_back(std::move(fn));
            return;
        }
        lock.unlock();
        s_->post([t = *this, fn = std::move(fn)] { fn(t); });
    }

private:
    template <class F>
    auto read(F f) const {
        std::lock_guard lock(s_->mutex);
        return f(*s_);
    }
    std::shared_ptr<detail::TaskState<T>> s_;
};

template <class T>
class TaskSource {
public:
    explicit TaskSource(MainThreadPost post) : s_(std::make_shared<detail::TaskState<T>>()) {
        s_->post = std::move(post);
    }
    Task<T> task() const { return Task<T>(s_); }
    // Thread-safe; only the first completion counts.
    bool complete(T value) { return finish(false, {}, std::move(value)); }
    bool fail(std::string error) { return finish(true, std::move(error), T{}); }

private:
    bool finish(bool faulted, std::string error, T value) {
        std::vector<std::function<void(const Task<T>&)>> run;
        {
            std::lock_guard lock(s_->mutex);
            if (s_->done) return false;
            s_->done = true;
            s_->faulted = faulted;
            s_->error = std::move(error);
            s_->value = std::move(value);
            run.swap(s_->continuations);
        }
        Task<T> t(s_);
        for (auto& fn : run) s_->post([t, fn = std::move(fn)] { fn(t); });
        return true;
    }
    std::shared_ptr<detail::TaskState<T>> s_;
};

}  // namespace zel
