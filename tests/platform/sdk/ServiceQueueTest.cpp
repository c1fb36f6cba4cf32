// Service time and tasks: when answers reach the game, on which thread, and
// what a full-screen overlay does to them and to the World.
#include <gtest/gtest.h>

#include <thread>

#include "SdkFixture.h"
#include "platform/sdk/Task.h"
#include "support/Probe.h"

using namespace zel;
using namespace zel::test;

namespace {

// Drives the service queue, overlays and tasks with 1/60 s frames and records when each callback
// lands. The fixture loads one object with a Probe, whose frame counter stamps the callbacks. Each
// answer goes through two stages: service time makes it due and posts it to the World, then a
// World tick runs it. A full-screen overlay holds back the second stage, so the tests compare
// stamps and order on both sides of it.
struct QueueFixture : ::testing::Test {
    SdkWorld sw;
    Probe* probe = nullptr;
    void SetUp() override {
        ASSERT_TRUE(sw.tw.loadText(R"({"objects": [{"name": "P", "behaviours": [{"class": "Probe"}]}]})"));
        probe = sw.tw.get<Probe>("P");
    }
};

TEST_F(QueueFixture, AnAnswerArrivesAtStepOneOfTheFrameItFallsDueIn) {
    std::vector<std::string> seen;
    sw.queue.after(0.5, [&] { seen.push_back("a@" + std::to_string(probe->frames)); });
    sw.queue.after(0.5, [&] { seen.push_back("b@" + std::to_string(probe->frames)); });
    sw.queue.after(0.0, [&] { seen.push_back("now@" + std::to_string(probe->frames)); });
    // 29 frames are 29/60 s, about 0.483 s, so the 0.5 s answers are not due yet.
    sw.frames(29);
    EXPECT_EQ(seen, std::vector<std::string>{"now@0"})
        << "even no latency answers in a later frame, never inside the call";
    // Frame 30 is when 0.5 s have passed: its onFrame has not run yet when they arrive.
    sw.frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"now@0", "a@29", "b@29"}));
    EXPECT_EQ(sw.queue.pending(), 0u);
}

TEST_F(QueueFixture, AFullScreenOverlayStopsTheWorldAndWhatWasQueuedArrivesInTheCappedFirstFrameAfter) {
    sw.frames(3);
    const double time = sw.world().clock().time();
    std::vector<std::string> seen;
    sw.overlays.push({OverlayKind::Ad, "Advertisement", "", "", {}, 2, {{Overlays::kClose, "Close"}}},
                     [&](const std::string&) { seen.push_back("closed@" + std::to_string(probe->frames)); });
    sw.queue.after(0.1, [&] { seen.push_back("answer@" + std::to_string(probe->frames)); });
    // 120 frames are 2 s, which uses up the overlay's countdown; the answer falls due at 0.1 s,
    // well inside them.
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(sw.frame());
    EXPECT_EQ(sw.world().clock().time(), time) << "no World time passes behind a full-screen overlay";
    EXPECT_EQ(probe->frames, 3);
    EXPECT_EQ(sw.overlays.top()->countdown, 0.0) << "the overlay itself runs in real time";
    EXPECT_TRUE(seen.empty());

    sw.overlays.press(Overlays::kClose);
    EXPECT_TRUE(runServiceFrame(sw.world(), sw.overlays, sw.queue, 2.0));
    // The answer comes first because it fell due behind the overlay, before Close was pressed;
    // both still see 3 Probe frames.
    EXPECT_EQ(seen, (std::vector<std::string>{"answer@3", "closed@3"}));
    EXPECT_LE(sw.world().clock().frameTime(), 1.0 / 30 + 1e-12) << "the first frame after it is capped";
}

TEST_F(QueueFixture, APopupDoesNotStopTheWorld) {
    sw.overlays.showMessage("Network", "No Internet Access");
    EXPECT_TRUE(sw.frame());
    EXPECT_EQ(probe->frames, 1);
}

TEST_F(QueueFixture, TaskContinuationsRunOnceOnTheMainThreadWhenTheWorldTicks) {
    TaskSource<int> source(sw.queue.post());
    const auto main = std::this_thread::get_id();
    std::vector<std::string> seen;
    auto note = [&](const char* who) {
        // The name is captured by value because the parameter is gone once note returns; the rest
        // outlives the continuations.
        return [&, who](const Task<int>& t) {
            seen.push_back(std::string(who) + "=" + std::to_string(t.result()) +
                           (std::this_thread::get_id() == main ? " main" : " worker"));
        };
    };
    Task<int> task = source.task();
    task.then(note("before"));
    std::thread worker([&] { source.complete(7); });
    // Joining first means the checks below run after the completion and without a race on the
    // recorded strings.
    worker.join();
    EXPECT_TRUE(task.completed());
    EXPECT_TRUE(seen.empty()) << "completing never runs game code on the worker";
    // A continuation added to a completed task also waits for the tick, and runs after the one
    // added before it.
    task.then(note("after"));
    EXPECT_FALSE(source.complete(8)) << "only the first completion counts";
    sw.frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"before=7 main", "after=7 main"}));
    sw.frames(2);
    EXPECT_EQ(seen.size(), 2u);

    TaskSource<int> failing(sw.queue.post());
    bool faulted = false;
    failing.task().then([&](const Task<int>& t) { faulted = t.faulted() && t.error() == "no network"; });
    failing.fail("no network");
    sw.frame();
    EXPECT_TRUE(faulted);
}

TEST_F(QueueFixture, AnswersOfAQueueThatIsGoneAreDropped) {
    bool called = false;
    {
        ServiceQueue local([this](std::function<void()> fn) { sw.world().post(std::move(fn)); });
        local.after(0, [&] { called = true; });
        // The update makes the zero-delay answer due while the queue lives, but the World ticks
        // only after the queue is destroyed.
        local.update(0.1);
    }
    sw.frame();
    EXPECT_FALSE(called);
}

}  // namespace
