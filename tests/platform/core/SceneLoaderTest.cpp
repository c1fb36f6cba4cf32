// Scene files: faults are one line with file, object path, field and what was
// expected; aliases, kept objects and background loads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace zel;
using namespace zel::test;

namespace {

struct FaultCase {
    const char* what;
    const char* json;
    std::vector<std::string> mentions;
};

TEST(SceneLoader, EveryFaultFailsTheLoadWithOneClearLine) {
    const FaultCase cases[] = {
        {"malformed JSON", R"({"objects": [ {"name": "A", ] })", {"<Bad>", "malformed JSON"}},
        {"unknown class", R"({"objects": [{"name": "A", "behaviours": [{"class": "Nope"}]}]})", {"/A", "Nope", "unknown class"}},
        {"unknown field", R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "numbr": 1}]}]})",
         {"/A", "Probe.numbr", "unknown field", "number"}},
        {"wrong type", R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "number": "seven"}]}]})",
         {"/A", "Probe.number", "a whole number", "\"seven\""}},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [{"class": "Probe", "other": "/Gone"}]}]}]})",
         {"/A/B", "Probe.other", "dangling", "/Gone"}},
        {"run state set", R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "frames": 3}]}]})",
         {"Probe.frames", "run state"}},
        {"a limit the class checks", R"({"objects": [{"name": "A", "behaviours": [{"class": "DemoSpawner"}]}]})",
         {"/A", "DemoSpawner", "ballTemplate"}},
        {"binding to a missing method",
         R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe"}]}, {"name": "K", "behaviours": [{"class": "BindingProbe", "onPress": {"target": "/A", "method": "pong"}}]}]})",
         {"/K", "BindingProbe.onPress", "pong"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Old", "behaviours": [{"class": "Probe"}]}]})", "Old"));
        Log::clear();
        EXPECT_FALSE(tw.loadText(c.json, "Bad"));
        for (const auto& m : c.mentions) EXPECT_NE(tw.lastError().find(m), std::string::npos) << tw.lastError();
        EXPECT_EQ(Log::errorCount(), 1u);
        EXPECT_EQ(tw.lastError().find('\n'), std::string::npos);
        // The running scene is untouched and nothing half-built is left.
        EXPECT_EQ(tw->scenes().activeName(), "Old");
        EXPECT_NE(tw.find("/Old"), nullptr);
        EXPECT_EQ(tw->liveObjects(), 1u);
    }
}

TEST(SceneLoader, BindingsResolveAndFireTheNamedMethodWithItsArgument) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "A", "behaviours": [{"class": "Probe"}]},
        {"name": "K", "behaviours": [{"class": "BindingProbe",
            "onPress": {"target": "/A", "method": "pingInt", "arg": 5}}]}]})"))
        << tw.lastError();
    journal().clear();
    tw.get<BindingProbe>("K")->onPress.fire();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:pingInt 5"}));
}

TEST(SceneLoader, AliasesReachTheCanonicalSceneAndKeptObjectsSurviveALoad) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadScene("demo")) << tw.lastError();
    EXPECT_EQ(tw->scenes().activeName(), "Demo");
    GameObject& keeper = tw->createObject("Keeper");
    keeper.add<Probe>();
    tw->keepAcrossLoads(keeper);
    tw.frame();
    journal().clear();
    ASSERT_TRUE(tw->scenes().load("Demo"));
    tw.frame();
    EXPECT_EQ(tw->scenes().loadsDone(), 2);
    EXPECT_NE(tw.find("/Keeper"), nullptr);
    EXPECT_TRUE(journal().empty());  // kept objects are not woken again
    EXPECT_FALSE(tw->scenes().load("NoSuchScene"));
    EXPECT_TRUE(tw.logged("NoSuchScene"));
}

TEST(SceneLoader, BackgroundLoadIsBuiltAtTheEndOfAFrameAndALaterRequestWins) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "Old"}]})", "Old"));
    auto first = tw->scenes().loadAsync("Demo");
    auto second = tw->scenes().loadAsync("demo");
    // Parsing runs on a worker: give it real time, frame by frame.
    for (int i = 0; i < 1000 && !second->done; ++i) {
        tw.frame();
        if (!second->done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(second->done);
    EXPECT_FALSE(second->failed);
    EXPECT_FALSE(first->done);  // replaced, never built
    EXPECT_EQ(tw->scenes().activeName(), "Demo");
    EXPECT_EQ(tw.find("/Old"), nullptr);
    EXPECT_EQ(tw->scenes().loadsDone(), 2);
}

TEST(SceneLoader, UnloadTellsBehavioursTheirSceneIsUnloading) {
    TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "U", "behaviours": [{"class": "UnloadProbe"}]}]})"));
    ASSERT_TRUE(tw->scenes().loadNow("Demo"));
    EXPECT_TRUE(UnloadProbe::sawUnloading);
}

}  // namespace
