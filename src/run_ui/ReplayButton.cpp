// The results panel's REPLAY.
#include "run_ui/ReplayButton.h"

#include <string>

#include "platform/core/Log.h"
#include "ride/RunReplay.h"
#include "run_ui/ReplayBadge.h"

void ReplayButton::describe(zel::ClassInfo<ReplayButton>& info) { METHOD(info, ReplayButton, PlayLastRun); }

void ReplayButton::PlayLastRun() {
    // A press while a replay rides cannot come from the player (the tape has
    // the input); one from the tape itself would start it over and over.
    if (RunReplay::playing) return;
    const zel::ReplayFile* last = RunReplay::lastRun();
    if (!last) {
        zel::Log::errorOnce("ReplayButton.none", "ReplayButton: no run has ended yet: nothing to replay");
        return;
    }
    ReplayBadge::recordedCrashFrame = static_cast<int>(last->property("crashRunFrame", -1));
    ReplayBadge::replayedCrashFrame = -1;
    std::string err;
    if (!RunReplay::play(world(), *last, false, err)) zel::Log::error("replay: " + err);
}
