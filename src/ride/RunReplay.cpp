// Recording every run and riding a recorded one again.
#include "ride/RunReplay.h"

#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "menus/BIKESelection.h"
#include "menus/SavedKeys.h"
#include "platform/app/ReplayTape.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/RoadGenerator.h"
#include "ride/RoadGeneratorNew.h"
#include "ride/RunFigures.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/UIControl.h"
#include "services/ShowInterstitialScript1.h"

namespace {

// The Input owns its backend; the player is owned here, so the Input gets this
// forwarder.
class PlayerFeed final : public zel::InputBackend {
public:
    explicit PlayerFeed(zel::ReplayPlayer& player) : player_(player) {}
    void drain(std::vector<zel::InputEvent>& out) override { player_.drain(out); }

private:
    zel::ReplayPlayer& player_;
};

struct Borrowed {
    std::unique_ptr<zel::PrefsStore> prefs;
    std::unique_ptr<zel::InputBackend> input;
    std::int32_t bike = 0;
    bool adGameOver = false;
    std::int32_t adFails = 0;
};

struct State {
    zel::ReplayFile recording;
    std::unique_ptr<zel::ReplayRecorder> recorder;
    zel::World* recordingWorld = nullptr;
    std::optional<zel::ReplayFile> lastRun;

    zel::ReplayFile tape;
    std::unique_ptr<zel::ReplayPlayer> player;  // kept after its end: its own call ends it
    zel::World* playingWorld = nullptr;
    const void* replayRun = nullptr;  // the controller the replay's scene built
    bool starting = false;            // a replay waits for the frame to end
    Borrowed borrowed;
};
State& state() {
    static State s;
    return s;
}

// Where the run's scene was built. A scene built at step 8 of a frame (PLAY,
// RETRY) has the removals its wake and enable asked for follow in that same
// step; one built between frames (the first scene, a script's) has them at the
// end of its first frame. The tutorial's removal is what starts the coins, so
// this moves every spawn by a frame: the replay builds the scene as the run did.
constexpr std::string_view kBuiltInFrame = "sceneBuiltInFrame";

constexpr std::string_view kIntPrefix = "int:";
constexpr std::string_view kFloatPrefix = "float:";

// The saved values a run reads (power-ups bought, the tutorial's count, the
// best for the rival display...): every number in the key table.
void keepSavedNumbers(zel::ReplayFile& f) {
    for (const SavedKeys::Row& row : SavedKeys::kTable) {
        const zel::PrefValue* v = zel::Prefs::store().find(row.name);
        if (!v) continue;
        if (const int* i = std::get_if<int>(v)) f.setProperty(std::string(kIntPrefix) + std::string(row.name), *i);
        if (const float* x = std::get_if<float>(v))
            f.setProperty(std::string(kFloatPrefix) + std::string(row.name), *x);
    }
}

bool isNumber(const SavedKeys::Row& row) {
    return row.kind == SavedKeys::Kind::Int || row.kind == SavedKeys::Kind::Float;
}

// The replay's store: the run's numbers as they were when it was recorded (a
// number absent then is absent now: a best saved since would change the run),
// and the player's other keys as they are.
std::unique_ptr<zel::PrefsStore> replayStore(const zel::ReplayFile& f) {
    auto store = std::make_unique<zel::MemoryPrefsStore>();
    for (const SavedKeys::Row& row : SavedKeys::kTable)
        if (const zel::PrefValue* v = zel::Prefs::store().find(row.name); v && !isNumber(row)) store->set(row.name, *v);
    for (const auto& [name, value] : f.properties) {
        std::string_view n = name;
        if (n.starts_with(kIntPrefix)) store->set(n.substr(kIntPrefix.size()), static_cast<int>(value));
        else if (n.starts_with(kFloatPrefix)) store->set(n.substr(kFloatPrefix.size()), static_cast<float>(value));
    }
    return store;
}

// The run statics a run starts from without resetting them (its first frames
// read what the run before left: the bike's last place, the held controls).
// One list, read for the tape and written back for the replay.
template <class Visit>
void carriedStatics(Visit&& visit) {
    visit("shownDistance", GamePlayController::distanceTravelled);
    visit("bikeX", playerBIKEControl::thisPosition.x);
    visit("bikeY", playerBIKEControl::thisPosition.y);
    visit("bikeZ", playerBIKEControl::thisPosition.z);
    visit("moveHorizontal", playerBIKEControl::moveHorizontal);
    visit("isDoubleSpeed", playerBIKEControl::isDoubleSpeed);
    visit("isUsingNitrous", playerBIKEControl::isUsingNitrous);
    visit("nitrousGauge", NitrousIndicator::NitrousCount);
    visit("isRightPressed", UIControl::isRightPressed);
    visit("isLeftPressed", UIControl::isLeftPressed);
    visit("isBrakesOn", UIControl::isBrakesOn);
    visit("roadBlockCount", RoadGenerator::roadBlockCount);
    visit("roadBlockCountNew", RoadGeneratorNew::roadBlockCount);
}

// The keys and buttons held as the run began, and the axes off the middle, by name.
constexpr std::string_view kHeldPrefix = "held:";
constexpr std::string_view kAxisPrefix = "axis:";

void keepHeld(zel::World& world, zel::ReplayFile& f) {
    const zel::Input::Held h = zel::Input::of(world).held();
    const auto controls = zel::inputControls();
    for (std::size_t i = 0; i < controls.size() && i < zel::kControlCount; ++i) {
        if (h.owners[i] != 0) f.setProperty(std::string(kHeldPrefix) + std::string(controls[i].name), h.owners[i]);
        if (h.axes[i] != 0) f.setProperty(std::string(kAxisPrefix) + std::string(controls[i].name), h.axes[i]);
    }
}

zel::Input::Held heldOf(const zel::ReplayFile& f) {
    zel::Input::Held h;
    const auto controls = zel::inputControls();
    for (std::size_t i = 0; i < controls.size() && i < zel::kControlCount; ++i) {
        const std::string name(controls[i].name);
        h.owners[i] = static_cast<std::uint8_t>(f.property(std::string(kHeldPrefix) + name));
        h.axes[i] = static_cast<float>(f.property(std::string(kAxisPrefix) + name));
    }
    return h;
}

void keepCarried(zel::ReplayFile& f) {
    carriedStatics([&](const char* name, const auto& v) { f.setProperty(name, static_cast<double>(v)); });
}

void putBackCarried(const zel::ReplayFile& f) {
    carriedStatics([&](const char* name, auto& v) {
        using T = std::remove_reference_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) v = f.property(name) != 0;
        else v = static_cast<T>(f.property(name, static_cast<double>(v)));
    });
}

void detachRecorder() {
    State& s = state();
    if (zel::World* w = s.recordingWorld) {
        if (w->frameTimeFilter() == s.recorder.get()) w->setFrameTimeFilter(nullptr);
        zel::Input::of(*w).setTap(nullptr);
    }
    s.recorder.reset();
    s.recordingWorld = nullptr;
}

void keepFigures(zel::ReplayFile& f) {
    f.setProperty("distance", GamePlayController::distanceTravelled);
    f.setProperty("coins", GamePlayController::collectedCoinsCounts);
    f.setProperty("crashed", RunFigures::crashed ? 1 : 0);
    f.setProperty("crashRunFrame", static_cast<double>(RunFigures::crashRunFrame()));
    f.setProperty("trafficSpawned", RunFigures::trafficSpawned);
    f.setProperty("coinsTaken", RunFigures::coinsTaken);
    f.setProperty("closeCallsPaid", RunFigures::closeCallsPaid);
}

void save(const std::filesystem::path& path, const zel::ReplayFile& f) {
    std::string err;
    if (!zel::saveReplayFile(path, f, err)) zel::Log::error("replay: not kept: " + err);
}

// The frame from which the last two seconds before the crash run (slow motion).
std::size_t slowMotionStart(const zel::ReplayFile& f) {
    double crash = f.property("crashRunFrame", -1);
    if (crash < 1 || crash > static_cast<double>(f.frames.size())) return SIZE_MAX;
    auto at = static_cast<std::size_t>(crash);
    double seconds = 0;
    while (at > 0 && seconds < RunReplay::kSlowMotionSeconds)
        seconds += zel::ReplayFile::toSeconds(f.frames[--at].dtUnits);
    return at;
}

}  // namespace

std::filesystem::path RunReplay::folder() { return zel::dataDirectory() / "replays"; }
std::filesystem::path RunReplay::lastPath(std::string_view scene) {
    return folder() / (std::string(scene) + "-last.zrp");
}
std::filesystem::path RunReplay::bestPath(std::string_view scene) {
    return folder() / (std::string(scene) + "-best.zrp");
}

std::optional<zel::ReplayFile> RunReplay::loadBest(std::string_view scene) {
    std::error_code ec;
    std::filesystem::path p = bestPath(scene);
    if (!std::filesystem::exists(p, ec)) return std::nullopt;
    std::string err;
    auto f = zel::loadReplayFile(p, zel::Runner::gameVersion(), err);
    if (!f) zel::Log::errorOnce("replay.best." + std::string(scene), "replay: best run not used: " + err);
    return f;
}

void RunReplay::runStarted(zel::World& world, const void* run) {
    State& s = state();
    if (playing) {
        zel::Random::restore(s.tape.random);
        s.replayRun = run;
        return;
    }
    detachRecorder();
    s.recording = zel::ReplayFile{};
    zel::ReplayFile& f = s.recording;
    f.gameVersion = zel::Runner::gameVersion();
    // The run's draws go on from where the source is: recording changes nothing.
    f.random = zel::Random::state();
    f.clock = world.clock().state();
    f.width = world.screen().width;
    f.height = world.screen().height;
    f.scene = world.scenes().activeName();
    f.setProperty(kBuiltInFrame, world.inFrame() ? 1 : 0);
    f.setProperty("bike", BIKESelection::BIKEIndex);
    keepCarried(f);
    keepHeld(world, f);
    keepSavedNumbers(f);
    s.recorder = std::make_unique<zel::ReplayRecorder>(f);
    s.recordingWorld = &world;
    world.setFrameTimeFilter(s.recorder.get());
    zel::Input::of(world).setTap(s.recorder.get());
}

void RunReplay::runEnded(zel::World&) {
    State& s = state();
    if (playing || !s.recorder) return;
    detachRecorder();
    zel::ReplayFile& f = s.recording;
    keepFigures(f);
    if (keepFiles) {
        save(lastPath(f.scene), f);
        auto best = loadBest(f.scene);
        if (!best || f.property("distance") > best->property("distance")) save(bestPath(f.scene), f);
    }
    s.lastRun = std::move(f);
}

void RunReplay::runGone(zel::World& world, const void* run) {
    State& s = state();
    if (!playing) return runEnded(world);
    // The replay's own scene is going before its tape ran out: it ends here.
    if (run == s.replayRun) stop(world);
}

void RunReplay::sample(double runTime, double x, double z) {
    State& s = state();
    if (!s.recorder) return;
    auto& track = s.recording.track;
    if (runTime + 1e-9 < static_cast<double>(track.size()) * kTrackSpacing) return;
    track.push_back({static_cast<float>(x), static_cast<float>(z)});
}

const zel::ReplayFile* RunReplay::lastRun() {
    const State& s = state();
    return s.lastRun ? &*s.lastRun : nullptr;
}

namespace {

// Rides the tape from its start, between frames: the clock, statics and store
// as the run had them, then its scene built and woken as it was.
bool begin(zel::World& world, std::string& err) {
    State& s = state();
    s.starting = false;
    const zel::ReplayFile& f = s.tape;
    Borrowed& b = s.borrowed;
    b.prefs = zel::Prefs::exchange(replayStore(f));
    b.bike = BIKESelection::BIKEIndex;
    b.adGameOver = ShowInterstitialScript1::gameOver;
    b.adFails = ShowInterstitialScript1::adFailIncrement;
    BIKESelection::BIKEIndex = static_cast<std::int32_t>(f.property("bike"));
    putBackCarried(f);
    // No run-start interstitial: a replay shows no ad.
    ShowInterstitialScript1::gameOver = false;
    if (world.screen().width != f.width || world.screen().height != f.height)
        world.setResolution(f.width, f.height, world.screen().fullscreen);
    world.clock().restore(f.clock);

    s.player = std::make_unique<zel::ReplayPlayer>(f);
    s.player->paced = RunReplay::windowed;
    s.player->slowFrom = slowMotionStart(f);
    s.player->slowFactor = RunReplay::kSlowMotionFactor;
    s.player->onEnd = [&world] {
        RunReplay::stop(world);
        if (RunReplay::quitAtEnd) world.quit();
    };
    s.playingWorld = &world;
    world.setFrameTimeFilter(s.player.get());
    b.input = zel::Input::of(world).exchangeBackend(std::make_unique<PlayerFeed>(*s.player));
    zel::Input::of(world).restoreHeld(heldOf(f));
    RunReplay::playing = true;
    if (!world.scenes().loadNow(f.scene, &err)) {
        if (err.empty()) err = "the replay's scene " + f.scene + " did not load";
        RunReplay::stop(world);
        return false;
    }
    if (f.property(kBuiltInFrame) != 0) world.processRemovals();  // as step 8 goes on after its load
    return true;
}

}  // namespace

bool RunReplay::play(zel::World& world, zel::ReplayFile file, bool now, std::string& err) {
    State& s = state();
    if (world.scenes().canonicalName(file.scene).empty()) {
        err = "the replay's scene " + file.scene + " is not in this game";
        return false;
    }
    if (playing) stop(world);
    detachRecorder();
    s.tape = std::move(file);
    if (now && !world.inFrame()) return begin(world, err);
    // Inside a frame (a press on the results panel): the rest of this frame
    // runs as it would, and the replay starts before the next one. A second
    // press meanwhile only changes the tape.
    if (s.starting) return true;
    s.starting = true;
    world.betweenFrames([&world] {
        std::string why;
        if (!begin(world, why)) zel::Log::error("replay: " + why);
    });
    return true;
}

void RunReplay::stop(zel::World& world) {
    State& s = state();
    if (!playing) return;
    playing = false;
    if (world.frameTimeFilter() == s.player.get()) world.setFrameTimeFilter(nullptr);
    Borrowed& b = s.borrowed;
    if (b.input) {
        // What the player did while the replay rode is dropped, not delivered at once.
        std::vector<zel::InputEvent> meanwhile;
        b.input->drain(meanwhile);
        zel::Input::of(world).exchangeBackend(std::move(b.input));
        // Nor is what the tape held at its end held for the player (a key
        // still down gives its up as one without a down, and is ignored).
        zel::Input::of(world).restoreHeld({});
    }
    zel::Prefs::exchange(std::move(b.prefs));
    BIKESelection::BIKEIndex = b.bike;
    ShowInterstitialScript1::gameOver = b.adGameOver;
    ShowInterstitialScript1::adFailIncrement = b.adFails;
    s.playingWorld = nullptr;
    s.replayRun = nullptr;
}

bool RunReplay::inSlowMotion() {
    const State& s = state();
    return playing && s.player && s.player->inSlowMotion();
}
std::size_t RunReplay::framesPlayed() { return state().player ? state().player->played() : 0; }
std::size_t RunReplay::framesInAll() { return state().tape.frames.size(); }
