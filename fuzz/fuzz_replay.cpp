// The replay reader: whatever bytes a replay file holds (damaged, cut short,
// another format, hostile counts), decode returns a replay or a one-line
// refusal, never reads past the end and never asks for memory the bytes do not
// account for. What it decodes encodes to a file that decodes the same.
#include <cstdlib>

#include "platform/app/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string err;
    auto f = zel::ReplayFile::decode(bytes, "0.0.0", err);
    if (!f) {
        if (err.empty() || err.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    auto again = zel::ReplayFile::decode(f->encode(), "0.0.0", err);
    if (!again || again->frames.size() != f->frames.size() || again->events.size() != f->events.size()) std::abort();
    return 0;
}
