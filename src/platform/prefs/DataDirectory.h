// The user's data folder: preferences, screenshots and the local service
// backends keep their files here. The runner sets it from --data-dir at start;
// otherwise it is $XDG_DATA_HOME/zelvorin (an empty variable counts as unset),
// else ~/.local/share/zelvorin. The folder may not exist until the
// preferences store opens (createDataDirectory makes it).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zel {

// The folder in use (the override, else the default from the environment).
std::filesystem::path dataDirectory();
// Empty restores the default. A relative path is taken from the working folder.
void setDataDirectory(const std::filesystem::path& dir);
// The default from the environment, ignoring any override.
std::filesystem::path defaultDataDirectory();
// Makes the folder (and its parents); false if it cannot be made.
bool createDataDirectory();

// The one rule for a damaged file of the data folder (the preferences, the
// game-services store): it is kept for whoever wants to look at it. FILE and its
// SQLite journal companions FILE-wal and FILE-shm, where present, are renamed to
// FILE.damaged-N, FILE.damaged-N-wal, FILE.damaged-N-shm, with the first N from 1
// whose three names are all free, so an earlier one is never overwritten:
// prefs.sqlite.damaged-1, then prefs.sqlite.damaged-2, ... (a folder or a link
// in FILE's place moves the same way). Returns the new name of FILE, or empty
// with err set when it cannot be moved (what did move is not moved back).
std::filesystem::path moveDamagedAside(const std::filesystem::path& file, std::string& err);

// One game at a time on a data folder: a non-blocking flock on DIR/zelvorin.lock,
// shared by every store of this process that lives in the folder and released
// when the last holder lets go (or by the kernel when the process dies).
class DataFolderLock {
public:
    static constexpr const char* kFileName = "zelvorin.lock";
    enum class State { Held, TakenByAnotherGame, Unavailable };
    // Held: the returned lock is this process's. TakenByAnotherGame: another
    // process holds it (never waited for). Unavailable: no lock file can be made
    // or opened (a read-only folder): nothing returned, nothing to coordinate.
    static std::shared_ptr<DataFolderLock> acquire(const std::filesystem::path& dir, State& state);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zel
