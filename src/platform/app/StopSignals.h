// Stop requests from outside the game: SIGTERM, SIGINT and SIGHUP. While a
// StopSignals lives (the runner makes one for the whole run), the handler only
// notes which signal came; the main loop hands it to the World as a quit after
// the frame in progress, so the normal way out writes the report and closes
// the store. A second signal, once the first was caught, ends the process as
// it would have without us (the handler is one-shot).
#pragma once

#include <csignal>

namespace zel {

class World;

class StopSignals {
public:
    StopSignals();   // installs the handlers, keeping whatever was there
    ~StopSignals();  // puts it back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal caught, or 0.
    static int caught();
    // "SIGTERM", "SIGINT", "SIGHUP" (or "signal N").
    static const char* name(int signal);
    // A caught signal becomes the World's quit; true if there was one.
    static bool passOn(World& world);

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction old_[3];
};

}  // namespace zel
