// The runner: flags, set-up, the frame loop (fixed 1/60 s frames headless,
// real time otherwise) and the JSON report written at exit.
#include "platform/app/Runner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/app/EngineModules.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Scenario.h"
#include "platform/app/ScenarioSteps.h"
#include "platform/app/StopSignals.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/core/WriteFile.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/RenderModule.h"
#include "platform/render/gl/Display.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/SceneManager.h"

#ifndef ZEL_VERSION
// Used only when the build defines no ZEL_VERSION; --version then prints "zelvorin 0.0.0".
#define ZEL_VERSION "0.0.0"
#endif

namespace zel {

namespace {
// A function-local static is built on the first call, so game code may register sections from its
// own static initialisers, whatever order the files are initialised in.
std::vector<Runner::ReportSection>& sections() {
    static std::vector<Runner::ReportSection> s;
    return s;
}
// Handed out by reference: setDefaultScene() assigns through it, while runUsage() and runWith()
// read it when they are called. A name set before run() therefore shows in --help too.
std::string& defaultScene() {
    static std::string s = "Demo";
    return s;
}

// A window's own timings, wall clock (never read headless): from the start of
// the run to the end of the first frame shown, and each frame's work (events,
// the frame, drawing and the swap; not the wait that paces frames).
struct WindowTimes {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    double firstFrameMs = 0;
    std::vector<float> frameMs;
};
WindowTimes& windowTimes() {
    static WindowTimes t;
    return t;
}

void writeWindowTimes(nlohmann::json& r) {
    const WindowTimes& t = windowTimes();
    if (t.frameMs.empty()) return;
    std::vector<float> sorted = t.frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    double sum = 0;
    std::size_t over = 0;
    for (float ms : sorted) {
        sum += ms;
        if (ms > 1000.0 / 60.0) ++over;
    }
    r["window"] = {{"firstFrameMs", t.firstFrameMs},
                   {"frames", sorted.size()},
                   {"frameMs",
                    {{"mean", sum / static_cast<double>(sorted.size())},
                     {"p50", at(0.5)},
                     {"p90", at(0.9)},
                     {"p99", at(0.99)},
                     {"max", sorted.back()}}},
                   {"framesOver16_7ms", over},
                   // Which frame the worst one was (0 is the first shown).
                   {"worstFrame", std::max_element(t.frameMs.begin(), t.frameMs.end()) - t.frameMs.begin()}};
}

// A whole number in range, and nothing else: a number past the range is refused,
// never clamped (every seed past 2^63 would otherwise play the same run).
bool parseInt(const std::string& s, long long& out) {
    // from_chars skips no blanks, takes no leading plus sign and ignores the locale. It stops at
    // the first character that is no digit, so "12x" leaves at short of end and is refused, while
    // "-5" passes.
    const char* end = s.data() + s.size();
    auto [at, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && at == end && !s.empty();
}

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !parseInt(s.substr(0, x), a) || !parseInt(s.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
constexpr Date kHeadlessDate{2027, 1, 4};

// The process-wide pieces a run uses: the data folder and its preferences, the
// device with the flags' overrides. The preferences file closes when this ends,
// after the World (whose behaviours may still save while they are destroyed).
struct PlatformSession {
    explicit PlatformSession(const RunOptions& opts) {
        setDataDirectory(opts.dataDir);
        Prefs::install(SqlitePrefsStore::open(dataDirectory()));
        Device::reset();
        // A headless run never reads the wall clock: without --date it sees
        // one fixed day, so the same script plays the same way on any day.
        if (opts.date) Device::setLocalDate(*opts.date);
        else if (opts.headless || !opts.scriptFile.empty()) Device::setLocalDate(kHeadlessDate);
        if (opts.offline) Device::setNetworkReachable(false);
    }
    ~PlatformSession() { Prefs::install(nullptr); }
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;
};
}  // namespace

// Sections are called in the order they were added, and adding the same one twice calls it twice.
void Runner::addReportSection(ReportSection section) { sections().push_back(std::move(section)); }
void Runner::setDefaultScene(std::string name) { defaultScene() = std::move(name); }

namespace {
// flag is compared with the whole argument, so it is registered with its leading dashes.
struct GameSwitch {
    std::string flag, help;
    std::function<void()> on;
};
std::vector<GameSwitch>& gameSwitches() {
    static std::vector<GameSwitch> list;
    return list;
}
// The pointer leads into the vector, and a later addSwitch() may move the elements: use it at once
// and do not keep it. If two switches share a flag, the one added first is found.
const GameSwitch* findSwitch(const std::string& flag) {
    for (const GameSwitch& s : gameSwitches())
        if (s.flag == flag) return &s;
    return nullptr;
}
}  // namespace

void Runner::addSwitch(std::string flag, std::string help, std::function<void()> on) {
    gameSwitches().push_back({std::move(flag), std::move(help), std::move(on)});
}

namespace {
struct GameOption {
    std::string flag, value, help;
    std::function<void(const std::string&)> on;
};
std::vector<GameOption>& gameOptions() {
    static std::vector<GameOption> list;
    return list;
}
const GameOption* findOption(const std::string& flag) {
    for (const GameOption& o : gameOptions())
        if (o.flag == flag) return &o;
    return nullptr;
}
Runner::StartHook& startHook() {
    static Runner::StartHook hook;
    return hook;
}
}  // namespace

void Runner::addOption(std::string flag, std::string value, std::string help,
                       std::function<void(const std::string&)> on) {
    gameOptions().push_back({std::move(flag), std::move(value), std::move(help), std::move(on)});
}
void Runner::setStartHook(StartHook hook) { startHook() = std::move(hook); }
const char* Runner::gameVersion() { return ZEL_VERSION; }

std::string runUsage() {
    std::string usage =
        "usage: zelvorin [flags]\n"
        "  --headless        run without a window, frames of exactly 1/60 s\n"
        "  --scene NAME      start in this scene (default: " +
        defaultScene() +
        ")\n"
        "  --frames N        stop after N frames\n"
        "  --seed N          seed the random source (runs repeat for the same seed)\n"
        "  --report FILE     write a JSON summary of the run at exit\n"
        "  --screenshot FILE write the last frame as a PNG at exit (with --headless: drawn off-screen)\n"
        "  --size WxH        window size in pixels (default 540x960, portrait)\n"
        "  --data-dir DIR    keep the preferences (prefs.sqlite) and other saved files in DIR\n"
        "                    (default: $XDG_DATA_HOME/zelvorin, else ~/.local/share/zelvorin)\n"
        "  --date YYYY-MM-DD the local date the game sees (headless default: 2027-01-04)\n"
        "  --offline         the network reports unreachable\n"
        "  --script FILE     play a scenario script headless (docs/scenarios.md); exit 1 if an expectation fails\n"
        "  --help            this text\n"
        "  --version         the game's version\n";
    for (const GameSwitch& s : gameSwitches()) {
        std::string flag = "  " + s.flag;
        flag.resize(std::max<std::size_t>(flag.size() + 1, 20), ' ');
        usage += flag + s.help + "\n";
    }
    for (const GameOption& o : gameOptions()) {
        std::string flag = "  " + o.flag + " " + o.value;
        flag.resize(std::max<std::size_t>(flag.size() + 1, 20), ' ');
        usage += flag + o.help + "\n";
    }
    return usage;
}

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& err) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value is refused too: --scene "" would start the default scene
        // and --report "" write nothing, both without a word.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(o.reportFile)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height)) {
                if (err.empty()) err = "--size needs WxH, e.g. 540x960";
                return std::nullopt;
            }
        } else if (a == "--offline") o.offline = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) {
                if (err.empty()) err = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--date") {
            if (!value(v) || !(o.date = Date::parse(v))) {
                if (err.empty()) err = "--date needs a day that exists, as YYYY-MM-DD";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v) || !parseInt(v, n) || n < 0) {
                if (err.empty()) err = "--frames needs a whole number from 0 to 9223372036854775807, got " + v;
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v) || !parseInt(v, n)) {
                if (err.empty())
                    err = "--seed needs a whole number from -9223372036854775808 to 9223372036854775807, got " + v;
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(n);
            o.seedGiven = true;
        } else if (findSwitch(a)) {
            o.switches.push_back(a);
        } else if (findOption(a)) {
            if (!value(v)) return std::nullopt;
            o.options.emplace_back(a, v);
        } else {
            err = "unknown flag " + a + " (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

int Runner::run(int argc, char** argv) {
    windowTimes().started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string err;
    auto opts = parseRunOptions(args, err);
    if (!opts) {
        std::fprintf(stderr, "zelvorin: %s\n", err.c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(runUsage().c_str(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("zelvorin %s\n", ZEL_VERSION);
        return 0;
    }
    for (const std::string& flag : opts->switches) findSwitch(flag)->on();
    for (const auto& [flag, v] : opts->options) findOption(flag)->on(v);
    return runWith(*opts);
}

int Runner::runWith(const RunOptions& opts) {
    Random::seed(opts.seedGiven
                     ? opts.seed
                     : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Before the display: SDL leaves a handler it finds in place, so a window
    // and a headless run stop the same way.
    StopSignals stopSignals;
    PlatformSession session(opts);
    auto world = std::make_unique<World>();
    if (const char* dir = std::getenv("ZELVORIN_CONTENT"); dir && *dir) world->scenes().setContentDir(dir);
    installEngineModules(*world, ModuleOptions{opts.headless, true, {}});
    DisplaySetup display = setUpDisplay(*world, {opts.headless, !opts.screenshotFile.empty(), opts.width, opts.height});
    if (!display.ok) {
        std::fprintf(stderr, "zelvorin: %s\n", display.message.c_str());
        return 1;
    }
    requireEngineModules(*world);
    // A window finishes a background load when its parse is done; headless, a run
    // is a function of its inputs only, so loads finish on a set frame.
    world->scenes().setFramedBackgroundLoads(opts.headless || !opts.scriptFile.empty());

    if (!opts.scriptFile.empty()) return runScript(opts, *world);

    std::string scene = opts.scene.empty() ? defaultScene() : opts.scene;
    std::string err;
    int started = startHook() ? startHook()(*world, opts) : -1;
    if (started > 0) return started;
    if (started < 0 && !world->scenes().loadNow(scene, &err)) {
        // The loader logged the fault line already.
        return 2;
    }

    long long frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!world->quitRequested() && (opts.frames < 0 || frame < opts.frames)) {
        double dt = kHeadlessFrame;
        std::chrono::steady_clock::time_point workStart;
        if (!opts.headless) {
            if (!pumpWindow(*world)) {  // minimised: no frame
                StopSignals::passOn(*world);
                last = std::chrono::steady_clock::now();
                continue;
            }
            // Vsync paces a window where the driver allows it; else 60 frames a
            // second. The first frame has nothing before it to keep pace with.
            Window* w = display.module ? display.module->window() : nullptr;
            if (frame > 0 && (!w || !w->vsync()))
                std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            workStart = now;
        }
        // A full-screen overlay halts the World: the screen still shows it.
        if (!runMainLoopFrame(*world, dt) && display.module) display.module->redrawHalted(*world);
        if (!opts.headless && !opts.reportFile.empty()) {  // kept for the report only
            auto done = std::chrono::steady_clock::now();
            WindowTimes& t = windowTimes();
            if (t.frameMs.empty()) t.firstFrameMs = std::chrono::duration<double, std::milli>(done - t.started).count();
            t.frameMs.push_back(
                static_cast<float>(std::chrono::duration<double, std::milli>(done - workStart).count()));
        }
        ++frame;
    }

    reportStop(frame);
    int status = 0;
    if (!opts.screenshotFile.empty() && !display.module->screenshot(opts.screenshotFile, err)) {
        std::fprintf(stderr, "zelvorin: no screenshot: %s\n", err.c_str());
        status = 1;
    }
    if (!writeReport(opts, *world, frame)) status = 1;
    world.reset();
    return status;
}

int Runner::runScript(const RunOptions& opts, World& world) {
    addEngineSteps();
    Scenario script;
    std::string err;
    if (!script.parseFile(opts.scriptFile, err)) {
        std::fprintf(stderr, "zelvorin: %s\n", err.c_str());
        return 2;
    }
    // A script starts where its first "scene" step says, or in --scene.
    if (!opts.scene.empty() && !world.scenes().loadNow(opts.scene, &err)) return 2;
    ScenarioResult r = script.run(world);
    bool stopped = reportStop(r.frames);
    // --screenshot with a script: the frame the script ended on, passed or not.
    // A screenshot that cannot be written fails the run, as it does without a script.
    bool shotFailed = false;
    if (!opts.screenshotFile.empty()) {
        RenderModule* render = RenderModule::find(world);
        if (!render) err = "no renderer";
        if (!render || !render->screenshot(opts.screenshotFile, err)) {
            std::fprintf(stderr, "zelvorin: no screenshot: %s\n", err.c_str());
            shotFailed = true;
        }
    }
    if (!r.ok) std::fprintf(stderr, "scenario failed: %s\n", r.message.c_str());
    if (!writeReport(opts, world, r.frames) || shotFailed || !r.ok) return 1;
    // Stopped from outside: the run ends as a window's would, but it did not pass.
    if (!stopped) std::fprintf(stderr, "scenario passed: %s (%lld frames)\n", opts.scriptFile.c_str(), r.frames);
    return 0;
}

bool Runner::reportStop(long long frames) {
    int signal = StopSignals::caught();
    if (signal) std::fprintf(stderr, "zelvorin: stopped by %s after %lld frames\n", StopSignals::name(signal), frames);
    return signal != 0;
}

bool Runner::writeReport(const RunOptions& opts, World& world, long long frames) {
    if (!opts.reportFile.empty()) {
        nlohmann::json r;
        r["scene"] = world.scenes().activeName();
        r["frames"] = frames;
        r["seconds"] = world.clock().time();
        r["objects"] = {{"now", world.liveObjects()}, {"peak", world.peakObjects()}};
        nlohmann::json errors = nlohmann::json::array();
        for (const auto& l : Log::lines())
            if (l.level == LogLevel::Error) errors.push_back(l.text);
        r["errors"] = errors;
        writeRenderReport(world, r);
        writeWindowTimes(r);
        Audio::of(world).writeReport(r["audio"]);
        for (auto& s : sections()) s(world, r);
        std::string err;
        if (!writeWholeFile(opts.reportFile, r.dump(2) + "\n", err)) {
            std::fprintf(stderr, "zelvorin: cannot write the report to %s\n", err.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace zel
