// The game's entry: command-line flags, the World's set-up, the main loop and
// the run report. main() registers the game's behaviours and calls run().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/device/DateSource.h"

namespace zel {

class World;

struct RunOptions {
    bool headless = false;
    std::string scene;      // empty: the default scene
    long long frames = -1;  // -1: until the game quits
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string reportFile;
    std::string dataDir;       // empty: the user's data folder
    std::optional<Date> date;  // the local date the game sees
    bool offline = false;      // the network reports unreachable
    std::string scriptFile;
    std::string screenshotFile;  // the last frame as a PNG, at exit
    int width = 540;             // --size WxH: the window (or virtual screen)
    int height = 960;
    bool help = false;
    bool version = false;
    std::vector<std::string> switches;                         // the game's own switches given, in order
    std::vector<std::pair<std::string, std::string>> options;  // the game's own flags with a value
};

// Parses argv; on a bad flag returns nullopt with a message in err.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& err);
std::string runUsage();

class Runner {
public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    // Exit status: 0 fine (also when SIGTERM, SIGINT or SIGHUP stopped the run:
    // the report is written as at any end), 1 failure (an expectation, the
    // display, a report or screenshot that could not be written), 2 a scene
    // that cannot load, bad flags or a script that cannot be read.
    static int run(int argc, char** argv);

    // Game code adds sections to the report (run figures); called at exit.
    using ReportSection = std::function<void(World&, nlohmann::json&)>;
    static void addReportSection(ReportSection section);
    static void setDefaultScene(std::string name);
    // A switch of the game's own (a flag without a value): listed by --help
    // with its text, and `on` runs before the World is made when it is given.
    static void addSwitch(std::string flag, std::string help, std::function<void()> on);
    // A flag of the game's own that takes a value (listed by --help as
    // "flag VALUE"): `on` gets the value before the World is made.
    static void addOption(std::string flag, std::string value, std::string help,
                          std::function<void(const std::string&)> on);
    // Runs once the World is set up, before the first scene loads. It returns
    // -1 to let the runner load its scene, 0 when it started the run itself,
    // or an exit status that ends the run at once (its one line said why).
    using StartHook = std::function<int(World&, const RunOptions&)>;
    static void setStartHook(StartHook hook);
    // The game's version ("0.4.0"): a replay plays only on the version that recorded it.
    static const char* gameVersion();

private:
    static int runWith(const RunOptions& opts);
    static int runScript(const RunOptions& opts, World& world);
    static bool writeReport(const RunOptions& opts, World& world, long long frames);
    // One line when a stop signal ended the run; true if one did.
    static bool reportStop(long long frames);
};

}  // namespace zel
