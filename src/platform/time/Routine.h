// Routines: behaviour member functions written as C++20 coroutines.
//
//   Routine blink(int times) { for (...) { ...; co_await waitSeconds(0.5); } }
//
// A routine runs at once up to its first wait, belongs to the behaviour whose
// member it is (the promise is built from that object), and is destroyed with
// it, or when its object is deactivated. waitSeconds counts scaled game time;
// nextFrame resumes on the next frame whatever the time scale. Routines take
// their parameters by value; never write one as a capturing lambda.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>

namespace zel {

class Behaviour;

struct RoutinePromise;

// What a routine returns. It carries nothing: the routine belongs to its behaviour.
struct Routine {
    using promise_type = RoutinePromise;
};

struct RoutinePromise {
    // The first argument of a member coroutine is its object; a routine that is
    // not a behaviour's member has none and does not compile.
    template <class Self, class... Args>
    RoutinePromise(Self& self, Args&&...) : owner(&self) {}

    Behaviour* owner;
    std::uint64_t id = nextId();  // tells a routine from a later one at the same address
    bool running = false;         // between a resume and the next suspension
    bool stopRequested = false;   // stopped while running: destroyed at its next suspension

    Routine get_return_object();  // registers the routine with its owner
    auto initial_suspend() noexcept {
        struct Start {
            RoutinePromise* p;
            bool await_ready() const noexcept { return true; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept { p->running = true; }
        };
        return Start{this};
    }
    auto final_suspend() noexcept {
        struct Finish {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept { finish(h); }
            void await_resume() const noexcept {}
        };
        return Finish{};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void finish(std::coroutine_handle<RoutinePromise> h);
    static std::uint64_t nextId() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
};

struct WaitAwaiter {
    double seconds;  // < 0: next frame
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const { suspendRoutine(h, seconds); }
    void await_resume() const noexcept {}
    static void suspendRoutine(std::coroutine_handle<RoutinePromise> h, double seconds);
};

inline WaitAwaiter waitSeconds(double seconds) { return {seconds < 0 ? 0 : seconds}; }
inline WaitAwaiter nextFrame() { return {-1.0}; }

}  // namespace zel
