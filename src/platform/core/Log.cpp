// Log storage. Writes may come from worker threads (background scene parsing,
// service continuations), so the record is guarded.
#include "platform/core/Log.h"

#include <cstdio>

namespace zel {

namespace {
// Keeps one process-wide record of log lines and echoes them to stderr. Debug and error calls both
// end in write, which counts, trims, stores and echoes under a single lock. The readers take the
// same lock and return copies or plain values, so no reference to the record leaves it.
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::unordered_set<std::string> onceKeys;
    std::size_t errors = 0;
    bool echoDebug = true;
    bool echoError = true;
};
LogState& state() {
    static LogState s;
    return s;
}
constexpr std::size_t kMaxKeptLines = 200000;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Error) ++s.errors;
    // At the cap the oldest 100000 lines go in one erase, so the shift isn't paid on each write.
    // The error count stays, and may exceed the error lines still held.
    if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
    s.lines.push_back({level, std::string(text)});
    bool echo = level == LogLevel::Error ? s.echoError : s.echoDebug;
    if (echo) {
        // A string_view needn't end in a null, hence the explicit length.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                     text.data());
    }
}

void Log::debug(std::string_view text) { write(LogLevel::Debug, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::errorOnce(std::string_view key, std::string_view text) {
    {
        // This block ends before error() runs: write locks the same non-recursive mutex, and
        // holding it here would deadlock.
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.onceKeys.emplace(key).second) return;
    }
    error(text);
}

std::vector<LogLine> Log::lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

bool Log::contains(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t Log::errorCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.errors;
}

void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.onceKeys.clear();
    s.errors = 0;
}

void Log::setEcho(bool debugLines, bool errorLines) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echoDebug = debugLines;
    s.echoError = errorLines;
}

}  // namespace zel
