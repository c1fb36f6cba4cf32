// Event raise semantics and subscriptions.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Event.h"

using namespace zel;

TEST(Event, RaiseCallsExactlyTheHandlersSubscribedWhenItBegan) {
    Event<int> ev;
    std::vector<std::string> calls;
    std::optional<Subscription> added, second;
    Subscription first = ev.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Removed during the raise: still called in this one.
        second.reset();
        // Added during the raise: first runs at the next raise.
        if (!added) added = ev.subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = ev.subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    ev.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    ev.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added 2"}));
}

TEST(Event, SubscriptionUnsubscribesWhenResetOrDestroyedAndMayOutliveTheEvent) {
    int n = 0;
    Subscription outlives;
    {
        Event<> ev;
        {
            Subscription s = ev.subscribe([&] { ++n; });
            ev.raise();
        }
        ev.raise();
        EXPECT_EQ(n, 1);
        outlives = ev.subscribe([&] { ++n; });
        Subscription moved = std::move(outlives);
        ev.raise();
        EXPECT_EQ(n, 2);
        outlives = std::move(moved);
        EXPECT_EQ(ev.handlerCount(), 1u);
    }
    outlives.reset();  // the event is gone: nothing happens
    EXPECT_FALSE(outlives.active());
}

TEST(Event, NestedRaiseSeesARemovalMadeBeforeItBegan) {
    Event<int> ev;
    std::vector<std::string> calls;
    std::optional<Subscription> victim;
    Subscription a = ev.subscribe([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            victim.reset();
            ev.raise(1);
        }
    });
    victim = ev.subscribe([&](int depth) { calls.push_back("v" + std::to_string(depth)); });
    ev.raise(0);
    // The nested raise began after the removal: it skips the victim; the outer still calls it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "v0"}));
}

// Handlers added while raising wait aside until the raise ends; a raise that
// begins after one was added (nested) calls it, and the order of subscription holds.
TEST(Event, AHandlerAddedDuringARaiseIsCalledByARaiseNestedAfterIt) {
    Event<int> ev;
    std::vector<std::string> calls;
    std::optional<Subscription> late, dropped;
    Subscription a = ev.subscribe([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0 && !late) {
            late = ev.subscribe([&](int d) { calls.push_back("late" + std::to_string(d)); });
            dropped = ev.subscribe([&](int d) { calls.push_back("dropped" + std::to_string(d)); });
            dropped.reset();                   // gone before the nested raise began
            EXPECT_EQ(ev.handlerCount(), 3u);  // a, b and late
            ev.raise(1);
        }
    });
    Subscription b = ev.subscribe([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    ev.raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "late1", "b0"}));
    calls.clear();
    ev.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "late2"}));
    EXPECT_EQ(ev.handlerCount(), 3u);
}
