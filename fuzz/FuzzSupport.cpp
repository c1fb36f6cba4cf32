// Scratch folder and file writing for the fuzz targets.
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zel::fuzz {

// Creates a uniquely named folder on the first call, returns the same path on later ones and
// deletes the folder at exit.
std::string scratchDir() {
    static const std::string dir = [] {
        std::string templ = "/tmp/zel-fuzz-XXXXXX";
        if (!mkdtemp(templ.data())) std::abort();
        return templ;
    }();
    // Registered after dir is built, so the exit handler runs before dir is destroyed and can
    // still read the path.
    static const bool cleaned = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    (void)cleaned;
    return dir;
}

void writeFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace zel::fuzz
