// Every run's recording and its replay. The run controller calls runStarted
// when a run begins (it keeps the random source's state and starts the tape) and
// runEnded when the results panel opens or the run's scene goes (the tape is
// kept as the location's last run in <data>/replays/, and as its best run
// when it went further than the one kept). play() rides a recorded run again,
// exactly: the same random state, clock, screen, bike and saved values, then the
// recorded time steps and input, frame by frame, from the keys it held.
//
// While a replay rides, `playing` is true and the run is on a copy of the
// preferences: nothing it does credits coins, writes a best or any other saved
// key, and the services that count or send (ads, missions, analytics) look at
// `playing` and stand aside. At the end everything is given back as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/app/ReplayFile.h"

namespace zel {
class World;
}

class RunReplay final {
public:
    static inline bool playing = false;
    // A window: the replay's last two seconds before the crash are shown slowly.
    static inline bool windowed = false;
    // --replay: the game ends once the replay has played (the report then holds its figures).
    static inline bool quitAtEnd = false;
    static constexpr double kSlowMotionSeconds = 2.0;
    static constexpr double kSlowMotionFactor = 4.0;

    // Runs keep their tapes in the data folder only when this is on (the game
    // turns it on; unit tests keep to memory).
    static inline bool keepFiles = false;

    // `run` names the controller, so a replay's own run is told from the one it replaced.
    static void runStarted(zel::World& world, const void* run);
    // Every frame of a run: the bike's place joins the tape's track every kTrackSpacing s of run time.
    static constexpr double kTrackSpacing = 0.2;
    static void sample(double runTime, double x, double z);
    static void runEnded(zel::World& world);
    // The run's controller is being removed (its scene goes, or the game closes).
    static void runGone(zel::World& world, const void* run);

    // Plays the file from its start: at once (`now`, outside a frame) or, from
    // inside a frame, before the next one begins; either way its scene is built
    // between frames and then as the run's was. False, with one line in err, if
    // the file's scene is not there.
    static bool play(zel::World& world, zel::ReplayFile file, bool now, std::string& err);
    // The run that ended last in this session (REPLAY on the results panel); null before one.
    static const zel::ReplayFile* lastRun();
    // True while a replay shows its slow motion.
    static bool inSlowMotion();
    // Frames of the replay played so far, and in all.
    static std::size_t framesPlayed();
    static std::size_t framesInAll();

    static std::filesystem::path folder();
    static std::filesystem::path lastPath(std::string_view scene);
    static std::filesystem::path bestPath(std::string_view scene);
    // The best run kept for a location, or nothing (a missing or refused file).
    static std::optional<zel::ReplayFile> loadBest(std::string_view scene);

    // Gives back everything the replay borrowed; called when its frames run out.
    static void stop(zel::World& world);
};
