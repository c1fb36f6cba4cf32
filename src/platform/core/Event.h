// Multicast notifications. A raise calls, in order, exactly the handlers that
// were subscribed when it began: one added during the raise first runs at the
// next raise; one removed during the raise is still called in this raise.
// subscribe() returns a move-only Subscription that unsubscribes when reset or
// destroyed; it is safe to outlive the Event.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zel {

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> state, void (*drop)(void*, std::uint64_t), std::uint64_t id)
        : state_(std::move(state)), drop_(drop), id_(id) {}
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            state_ = std::move(o.state_);
            drop_ = o.drop_;
            id_ = o.id_;
            o.drop_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (drop_) {
            if (auto s = state_.lock()) drop_(s.get(), id_);
        }
        drop_ = nullptr;
        state_.reset();
    }
    bool active() const { return drop_ != nullptr && !state_.expired(); }

private:
    std::weak_ptr<void> state_;
    void (*drop_)(void*, std::uint64_t) = nullptr;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription subscribe(Handler h) {
        State& s = *state_;
        std::uint64_t id = ++s.nextId;
        // While raising, the list being called must not move: a new handler waits
        // in `added` and joins the list when the outermost raise ends.
        if (s.depth > 0) s.added.push_back({id, std::move(h), 0});
        else s.entries.push_back({id, std::move(h), 0});
        return Subscription(std::weak_ptr<void>(state_), &State::drop, id);
    }

    void raise(Args... args) {
        // Keep the state alive even if a handler destroys the Event's owner.
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        std::uint64_t serial = ++s.serial;
        std::size_t count = s.entries.size(), addedCount = s.added.size();
        ++s.depth;
        // Slots stay put while raising: subscribes wait in `added` (a deque, so
        // its slots stay put too), drops only mark. A raise inside a raise also
        // calls what was added before it began.
        auto call = [&](Entry& e) {
            // Removed before this raise began: skip. Removed during it: still called.
            if (e.removedAt != 0 && e.removedAt < serial) return;
            e.handler(args...);
        };
        for (std::size_t i = 0; i < count; ++i) call(s.entries[i]);
        for (std::size_t i = 0; i < addedCount; ++i) call(s.added[i]);
        if (--s.depth == 0) s.compact();
    }

    std::size_t handlerCount() const {
        std::size_t n = 0;
        for (auto& e : state_->entries) n += e.removedAt == 0;
        for (auto& e : state_->added) n += e.removedAt == 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        std::uint64_t removedAt;  // serial of the latest raise when removed; 0 = live
    };
    // Vectors kept with their capacity: a handler that subscribes and drops
    // again and again (a coin made and removed) allocates nothing once grown.
    struct State {
        std::vector<Entry> entries;
        std::deque<Entry> added;  // subscribed during a raise
        std::uint64_t nextId = 0;
        std::uint64_t serial = 0;
        int depth = 0;

        static void drop(void* p, std::uint64_t id) {
            auto* s = static_cast<State*>(p);
            auto mark = [&](Entry& e) {
                if (e.id == id && e.removedAt == 0) e.removedAt = s->serial == 0 ? 1 : s->serial;
            };
            for (Entry& e : s->entries) mark(e);
            for (Entry& e : s->added) mark(e);
            if (s->depth == 0) s->compact();
        }
        void compact() {
            std::erase_if(entries, [](const Entry& e) { return e.removedAt != 0; });
            for (Entry& e : added)
                if (e.removedAt == 0) entries.push_back(std::move(e));
            added.clear();
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace zel
