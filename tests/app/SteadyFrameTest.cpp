// A frame of the real SeaCity run that makes and removes no object or behaviour allocates nothing: finds, poses,
// physics, visibility and drawing reuse what they have. Frames in which the null sound backend logs an event are left
// out: its log (what tests read) copies the source's path. Allocations are counted by a replacement of operator new in
// this test program (it only counts).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "ride/GamePlayController.h"
#include "support/TestWorld.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// GCC cannot see that new and delete are paired through malloc/free here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using zel::test::TestWorld;

// The bike rides on after the traffic has gone (the spawners stopped), as in
// the quiet-frame benchmark; only frames that change nothing count.
TEST(SteadyFrame, ARidingFrameThatMakesAndRemovesNothingAllocatesNothing) {
    zel::Random::seed(7);
    TestWorld tw;
    zel::Prefs::setInt("tiltPlayTimes", 3);  // the tutorial goes at once
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    tw.frames(60);
    auto* gc = tw.get<GamePlayController>("/GameController");
    ASSERT_NE(gc, nullptr);
    for (int i = 0; i < 12; ++i) gc->TrafficeIncrement(1 << 30);  // no traffic step left to restart them
    gc->cancelAll();
    for (zel::GameObject* v : tw->findAllByTag("trafficCar")) tw->destroy(*v);
    tw.frames(120);
    const zel::NullAudioBackend* log = zel::Audio::of(tw.world()).recorder();
    int steady = 0;
    for (int i = 0; i < 300 && !GamePlayController::isGameEnded; ++i) {
        std::size_t sounds = log ? log->events().size() : 0;
        std::uint64_t changes = tw->madeOrRemoved();
        long long before = gAllocations.load();
        tw.frame();
        long long made = gAllocations.load() - before;
        if (tw->madeOrRemoved() != changes) continue;         // it made or removed something
        if (log && log->events().size() != sounds) continue;  // a sound changed
        ++steady;
        EXPECT_EQ(made, 0) << "frame " << i;
    }
    EXPECT_GT(steady, 200);
}

}  // namespace
