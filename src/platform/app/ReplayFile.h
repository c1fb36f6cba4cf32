// A recorded run, frame by frame, and its file. What a World needs to play the
// run again exactly: the random source's state, the clock as the run began, the screen
// size, the scene, the game's own set-up values (by name), then every frame's
// time step and the raw input events that frame drained.
//
// The file: "ZRPL", the format (u16), the payload's length (u32), the payload,
// and a CRC-32 of the payload. Time steps are whole units of 1/60000 s (a
// 1/60 s frame is exactly 1000 of them) stored as the change from the frame
// before, so a steady run costs one byte a frame. A sampled track of
// positions follows the frames. A file that is not one, is
// damaged, cut short, of a newer format or from another version of the game is
// refused with one line; the reader never trusts a count before checking it
// against what is left.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/InputBackend.h"
#include "platform/time/Clock.h"

namespace zel {

struct ReplayFrame {
    std::uint32_t dtUnits = 0;
    std::uint32_t firstEvent = 0;  // index into ReplayFile::events
    std::uint32_t eventCount = 0;
};

struct ReplayFile {
    static constexpr std::uint16_t kFormat = 1;
    static constexpr double kUnitsPerSecond = 60000.0;
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    std::string gameVersion;
    std::array<std::uint64_t, 4> random{};  // the random source's state as the run began
    Clock::State clock;
    int width = 0, height = 0;
    std::string scene;
    std::vector<std::pair<std::string, double>> properties;  // the game's set-up and figures
    std::vector<ReplayFrame> frames;
    std::vector<InputEvent> events;
    // A path the game samples as the run goes (x, z at a fixed spacing in run
    // time), for showing the run without riding it again (a ghost).
    struct TrackPoint {
        float x = 0, z = 0;
    };
    std::vector<TrackPoint> track;

    // The value named, or `absent`.
    double property(std::string_view name, double absent = 0) const;
    void setProperty(std::string_view name, double value);

    std::string encode() const;
    // nullopt with a one-line reason in err. `gameVersion`: the version this
    // game is; a file recorded by another one cannot play the same run.
    static std::optional<ReplayFile> decode(std::string_view bytes, std::string_view gameVersion, std::string& err);

    // The dt a frame of `seconds` is recorded as (rounded to a unit), and back.
    static std::uint32_t toUnits(double seconds);
    static double toSeconds(std::uint32_t units) { return units / kUnitsPerSecond; }
};

// Written whole or not at all: a temporary file beside it, then a rename.
bool saveReplayFile(const std::filesystem::path& path, const ReplayFile& file, std::string& err);
std::optional<ReplayFile> loadReplayFile(const std::filesystem::path& path, std::string_view gameVersion,
                                         std::string& err);

}  // namespace zel
