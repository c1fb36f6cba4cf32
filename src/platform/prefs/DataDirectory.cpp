// Where the user's data folder is, and the lock that keeps a second game out of it.
#include "platform/prefs/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <system_error>

namespace zel {

namespace {
std::filesystem::path& overrideDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path defaultDataDirectory() {
    // An empty XDG_DATA_HOME would otherwise put the folder at the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "zelvorin";
    return homeDirectory() / ".local" / "share" / "zelvorin";
}

std::filesystem::path dataDirectory() { return overrideDir().empty() ? defaultDataDirectory() : overrideDir(); }

void setDataDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    overrideDir() = dir.empty() ? dir : std::filesystem::absolute(dir, ec);
    if (ec) overrideDir() = dir;
}

bool createDataDirectory() {
    std::error_code ec;
    std::filesystem::path dir = dataDirectory();
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

namespace {
// Present in any form: a dangling link or a folder takes a name as well as a file.
bool present(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}
}  // namespace

std::filesystem::path moveDamagedAside(const std::filesystem::path& file, std::string& err) {
    namespace fs = std::filesystem;
    static constexpr const char* kCompanions[] = {"-wal", "-shm"};
    for (int n = 1; n < 10000; ++n) {
        fs::path target = file.string() + ".damaged-" + std::to_string(n);
        bool taken = present(target);
        for (const char* suffix : kCompanions) taken = taken || present(target.string() + suffix);
        if (taken) continue;
        std::error_code ec;
        fs::rename(file, target, ec);
        for (const char* suffix : kCompanions) {
            if (ec || !present(file.string() + suffix)) continue;
            fs::rename(file.string() + suffix, target.string() + suffix, ec);
        }
        if (ec) {
            err = ec.message();
            return {};
        }
        return target;
    }
    err = "no free name to move it to";
    return {};
}

namespace {
// The locks this process holds, by folder: a second flock on a new descriptor
// of the same file would be refused even within one process. A forked child
// inherits the table but not the right to the lock, hence the process id.
struct HeldLock {
    pid_t owner = 0;
    std::weak_ptr<DataFolderLock> lock;
};
std::map<std::filesystem::path, HeldLock>& heldLocks() {
    static std::map<std::filesystem::path, HeldLock> held;
    return held;
}
}  // namespace

std::shared_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& dir, State& state) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(dir, ec);
    if (ec) key = dir;
    HeldLock& entry = heldLocks()[key];
    if (auto held = entry.lock.lock(); held && entry.owner == getpid()) {
        state = State::Held;
        return held;
    }
    const std::string path = (key / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // flock needs no write access
    if (fd < 0) {
        state = State::Unavailable;
        return nullptr;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        state = taken ? State::TakenByAnotherGame : State::Unavailable;
        return nullptr;
    }
    std::shared_ptr<DataFolderLock> lock(new DataFolderLock(fd));
    entry = {getpid(), lock};
    state = State::Held;
    return lock;
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace zel
