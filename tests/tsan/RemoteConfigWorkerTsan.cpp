// Built and run under ThreadSanitizer (see run_tsan.cmake). The remote
// configuration's tasks complete on worker threads; what the game continues
// with must reach it on the main thread only, so continuations may write plain
// variables that the main thread reads every frame without a lock. Part one
// plays the game's analytics set-up through the local backends; part two
// completes tasks from free-running threads while the main thread keeps
// ticking and adding continuations; part three plays the game's own caller,
// GameAnalytics in a scene of a World set up as the game's, whose
// continuations write RemoteAdSettings' statics that the main thread reads
// every frame. A race is a ThreadSanitizer report and a
// non-zero exit; a wrong result is a message and exit status 1.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/RegisterBehaviours.h"
#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/ServiceQueue.h"
#include "platform/sdk/Services.h"
#include "services/GameAnalytics.h"
#include "services/RemoteAdSettings.h"

using namespace zel;

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
}

constexpr double kFrame = 1.0 / 60.0;

// The game's set-up: the dependency check, then defaults and a fetch, then
// activation; the values land in plain variables as the game's statics do.
void gameSetUp(const std::string& dir) {
    World world;
    auto post = [&world](std::function<void()> fn) { world.post(std::move(fn)); };
    Overlays overlays(post);
    ServiceQueue queue(post);
    AnalyticsSettings s;
    s.checkLatency = 0.1;
    s.fetchLatency = 0.3;
    s.remoteValuesFile = "remote.json";
    LocalAnalytics analytics(s, queue, dir + "/analytics.log");
    LocalRemoteConfig remote(s, queue, [] { return true; }, {dir});

    bool isChecked = false;
    bool adsEnabled = true;
    int counter = 1;
    const auto mainThread = std::this_thread::get_id();
    int offMain = 0;
    analytics.checkAndFixDependencies().then([&](const Task<DependencyStatus>& t) {
        offMain += std::this_thread::get_id() != mainThread;
        remote.setDefaults({{"Ads_At_LevelFail", true}, {"Ad_LevelFail_Counter", 1}});
        remote.fetch(0).then([&](const Task<FetchResult>&) {
            offMain += std::this_thread::get_id() != mainThread;
            remote.activate();
            adsEnabled = remote.value("Ads_At_LevelFail").boolValue();
            counter = static_cast<int>(remote.value("Ad_LevelFail_Counter").doubleValue());
        });
        analytics.setCollectionEnabled(true);
        analytics.setUserProperty("Current_Level", "0");
        isChecked = t.result() == DependencyStatus::Available;
    });
    int seenCounter = 0;
    for (int i = 0; i < 60; ++i) {
        runServiceFrame(world, overlays, queue, kFrame);
        seenCounter = counter;  // the main thread's per-frame read
        if (isChecked) analytics.logEvent("OpenScreen", {{"MenuName", "SeaCity"}});
    }
    check(isChecked, "the dependency check's continuation ran");
    check(!adsEnabled, "the remote switch was applied");
    check(seenCounter == 2, "the remote counter 2.9 was applied as 2");
    check(offMain == 0, "every continuation ran on the main thread");
}

// Tasks completed by threads of their own at any moment, continuations added
// by the main thread before and after, while the World keeps ticking.
void freeRunningWorkers() {
    constexpr int kTasks = 64;
    World world;
    auto post = [&world](std::function<void()> fn) { world.post(std::move(fn)); };
    std::vector<TaskSource<int>> sources;
    std::vector<Task<int>> tasks;
    for (int i = 0; i < kTasks; ++i) {
        sources.emplace_back(post);
        tasks.push_back(sources.back().task());
    }
    std::vector<int> runs(kTasks, 0);  // plain: written by continuations, read here
    int sum = 0;
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            while (!go.load()) std::this_thread::yield();
            for (int i = w; i < kTasks; i += 4) {
                for (int spin = 0; spin < (i * 37) % 500; ++spin) std::this_thread::yield();
                sources[i].complete(i);
            }
        });
    }
    for (int i = 0; i < kTasks; i += 2)
        tasks[i].then([&, i](const Task<int>& t) {
            ++runs[i];
            sum += t.result();
        });
    go = true;
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame < kTasks / 2) {
            int i = frame * 2 + 1;
            tasks[i].then([&, i](const Task<int>& t) {
                ++runs[i];
                sum += t.result();
            });
        }
        world.tick(kFrame);
        int done = 0;
        for (int r : runs) done += r;
        if (done == kTasks && frame > kTasks) break;
        std::this_thread::yield();
    }
    for (auto& t : workers) t.join();
    world.tick(kFrame);
    bool once = true;
    for (int r : runs) once = once && r == 1;
    check(once, "every continuation ran exactly once");
    check(sum == kTasks * (kTasks - 1) / 2, "every continuation saw its own result");
}

// The game's set-up as the splash runs it: the remote values reach the
// statics the ad placement reads, on the main thread only.
void gameCallers(const std::string& dir) {
    registerBehaviours();
    Prefs::install(std::make_unique<MemoryPrefsStore>());
    {
        World world;
        installEngineModules(world, ModuleOptions{true, true, dir});
        requireEngineModules(world);
        std::string error;
        check(world.scenes().loadText(R"({"objects": [{"name": "GameAnalytics",
                  "behaviours": [{"class": "GameAnalytics"}]}]})",
                                      "Splash", &error),
              "the set-up scene loads");
        int seenCounter = 0;
        bool seenEnabled = true;
        for (int i = 0; i < 120; ++i) {
            runMainLoopFrame(world, kFrame);
            seenCounter = RemoteAdSettings::adsFailCounter;  // the placement's per-frame reads
            seenEnabled = RemoteAdSettings::isAds_FailEnabled;
        }
        check(GameAnalytics::isChecked, "the game's dependency check succeeded");
        check(seenCounter == 2, "the game applied the remote counter 2.9 as 2");
        check(!seenEnabled, "the game applied the remote switch");
    }
    Prefs::install(nullptr);
}

}  // namespace

int main() {
    Log::setEcho(false, true);
    std::string tmpl = (std::filesystem::temp_directory_path() / "zel-tsan-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "FAILED: no scratch folder\n");
        return 1;
    }
    std::ofstream(tmpl + "/remote.json") << R"({"Ads_At_LevelFail": false, "Ad_LevelFail_Counter": 2.9})";
    gameSetUp(tmpl);
    freeRunningWorkers();
    std::ofstream(tmpl + "/remote_config.json") << R"({"Ads_At_LevelFail": false, "Ad_LevelFail_Counter": 2.9})";
    gameCallers(tmpl);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    if (failures == 0) std::printf("remote-config continuations: all on the main thread, no races\n");
    return failures == 0 ? 0 : 1;
}
