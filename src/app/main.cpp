// The game's entry point: the game's behaviours, its first scene and its own
// switches, then the runner.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/RegisterBehaviours.h"
#include "platform/app/Runner.h"
#include "ride/AutoRider.h"
#include "ride/RunReplay.h"

namespace {
std::string replayFile;

// Every run keeps its tape in the data folder; --replay plays one instead of the first scene.
int startRun(zel::World& world, const zel::RunOptions& opts) {
    RunReplay::windowed = !opts.headless;
    if (replayFile.empty()) return -1;
    std::string err;
    auto file = zel::loadReplayFile(replayFile, zel::Runner::gameVersion(), err);
    if (file) {
        // Headless, the game ends with the replay, so the report holds its figures.
        RunReplay::quitAtEnd = opts.headless;
        if (RunReplay::play(world, std::move(*file), true, err)) return 0;
        err = replayFile + ": " + err;
    }
    std::fprintf(stderr, "zelvorin: replay refused, nothing played: %s\n", err.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    registerBehaviours();
    // The game starts at its splash; every other scene stays reachable with --scene.
    zel::Runner::setDefaultScene("Splash");
    zel::Runner::addSwitch("--autoplay", "a bot rides the run through the on-screen buttons and keys",
                           [] { AutoRider::enabled = true; });
    zel::Runner::addOption("--autoplay-for", "SECONDS", "as --autoplay, letting go this far into each run",
                           [](const std::string& v) {
                               AutoRider::enabled = true;
                               AutoRider::rideFor = std::atof(v.c_str());
                           });
    zel::Runner::addOption("--replay", "FILE", "play a recorded run (a .zrp file of <data>/replays) exactly",
                           [](const std::string& file) { replayFile = file; });
    zel::Runner::setStartHook(&startRun);
    RunReplay::keepFiles = true;
    return zel::Runner::run(argc, argv);
}
