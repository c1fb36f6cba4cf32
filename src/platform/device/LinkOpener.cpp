// The recording link opener.
#include "platform/device/LinkOpener.h"

#include "platform/core/Log.h"

namespace zel {

void RecordingLinkOpener::open(const std::string& url) {
    opened_.push_back(url);
    Log::debug("open link " + url);
}

}  // namespace zel
