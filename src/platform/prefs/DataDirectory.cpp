// Where the user's data folder is.
#include "platform/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "zelvorin";
    return homeDirectory() / ".local" / "share" / "zelvorin";
}

std::filesystem::path dataDirectory() {
    return overrideDir().empty() ? defaultDataDirectory() : overrideDir();
}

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

}  // namespace zel
