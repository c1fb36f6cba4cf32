// Built and run under ThreadSanitizer (see run_tsan.cmake): the game's own
// analytics callers. The real splash scene starts the analytics set-up
// (GameAnalytics), whose dependency check and remote fetch complete on the
// service's worker thread; the title's TrackDataScript then reports its
// screen. Every continuation must reach the game's statics (isChecked,
// RemoteAdSettings) on the main thread, which reads them every frame here.
// A race is a ThreadSanitizer report; a wrong result is exit status 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/RegisterBehaviours.h"
#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "services/GameAnalytics.h"
#include "services/RemoteAdSettings.h"

using namespace zel;

int main() {
    Log::setEcho(false, true);
    registerBehaviours();
    std::string dir = (std::filesystem::temp_directory_path() / "zel-tsan-game-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    // The remote values this data folder serves (the data folder comes before the content).
    std::ofstream(dir + "/remote_config.json") << R"({"Ads_At_LevelFail": false, "Ad_LevelFail_Counter": 2.9})";
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) std::fprintf(stderr, "FAILED: %s\n", what), ++failures;
    };
    {
        World world;
        installEngineModules(world, ModuleOptions{true, true, dir});
        requireEngineModules(world);
        std::string err;
        check(world.scenes().loadNow("Splash", &err), "the splash loads");
        int counterSeen = 0;
        bool checkedSeen = false;
        for (int frame = 0; frame < 180; ++frame) {
            runMainLoopFrame(world, 1.0 / 60.0);
            counterSeen = RemoteAdSettings::adsFailCounter;  // the main thread's reads, as the ad placement's
            checkedSeen = GameAnalytics::isChecked;
        }
        check(world.scenes().activeName() == "TitleScence", "the splash led to the title");
        check(checkedSeen, "the dependency check's continuation set isChecked");
        check(counterSeen == 2, "the remote counter 2.9 reached the game as 2");
        check(!RemoteAdSettings::isAds_FailEnabled, "the remote switch reached the game");
    }
    std::ifstream in(dir + "/analytics.log");
    std::stringstream log;
    log << in.rdbuf();
    check(log.str().find(R"({"event":"OpenScreen","params":{"MenuName":"TitleScence"}})") != std::string::npos,
          "the title reported its screen");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (failures == 0) std::printf("game analytics callers: continuations on the main thread, no races\n");
    return failures == 0 ? 0 : 1;
}
