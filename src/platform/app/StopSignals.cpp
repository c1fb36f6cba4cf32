// The stop signals' handler and the hand-over to the World.
#include "platform/app/StopSignals.h"

#include "platform/core/World.h"

namespace zel {

namespace {
// Written by the handler, read by the main thread: only a sig_atomic_t store is
// safe inside a handler.
volatile std::sig_atomic_t gCaught = 0;

extern "C" void onStopSignal(int signal) { gCaught = signal; }
}  // namespace

StopSignals::StopSignals() {
    gCaught = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // One-shot: a run stuck on its way out can still be stopped by a second signal.
    sa.sa_flags = SA_RESETHAND;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &old_[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &old_[i], nullptr);
    gCaught = 0;
}

int StopSignals::caught() { return gCaught; }

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

bool StopSignals::passOn(World& world) {
    if (!gCaught) return false;
    world.quit();
    return true;
}

}  // namespace zel
