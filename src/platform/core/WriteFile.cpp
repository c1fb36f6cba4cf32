// Checked whole-file writes.
#include "platform/core/WriteFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zel {

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& err) {
    auto fail = [&](int e) {
        err = path + ": " + std::strerror(e);
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(errno);
    // Buffered writes report a full disk at the write, the flush or the close:
    // whichever comes first is the one that says so.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    int e = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    return ok ? true : fail(e ? e : EIO);
}

}  // namespace zel
