// The user's data folder: preferences, screenshots and the local service
// backends keep their files here. The runner sets it from --data-dir at start;
// otherwise it is $XDG_DATA_HOME/zelvorin (an empty variable counts as unset),
// else ~/.local/share/zelvorin. The folder may not exist until the
// preferences store opens (createDataDirectory makes it).
#pragma once

#include <filesystem>
#include <memory>

namespace zel {

// The folder in use (the override, else the default from the environment).
std::filesystem::path dataDirectory();
// Empty restores the default. A relative path is taken from the working folder.
void setDataDirectory(const std::filesystem::path& dir);
// The default from the environment, ignoring any override.
std::filesystem::path defaultDataDirectory();
// Makes the folder (and its parents); false if it cannot be made.
bool createDataDirectory();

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
