// The engine's log: plain debug lines and error lines.
// Lines go to stderr (unless muted) and to an in-memory record that tests and
// scenario scripts read. Errors are counted for the run report.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zel {

enum class LogLevel { Debug, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void debug(std::string_view text);
    static void error(std::string_view text);
    // Logs an error the first time `key` is seen, nothing afterwards.
    static void errorOnce(std::string_view key, std::string_view text);

    // Copies of what has been logged since the last clear.
    static std::vector<LogLine> lines();
    static bool contains(std::string_view fragment);
    static std::size_t errorCount();
    static void clear();

    // Echo to stderr: on by default; tests turn debug echo off.
    static void setEcho(bool debugLines, bool errorLines);

private:
    static void write(LogLevel level, std::string_view text);
};

}  // namespace zel
