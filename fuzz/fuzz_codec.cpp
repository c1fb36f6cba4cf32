// The saved-array readers: whatever a preferences file holds under a key, the
// int and string array readers return an array or an empty one, never read
// past the end. The first byte picks the reader.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "menus/PrefsArrayCodec.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        zel::Log::setEcho(false, false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    std::string_view value = zel::fuzz::asText(data + 1, size - 1);
    zel::Prefs::setString("k", value);
    if (data[0] & 1) (void)PrefsArrayCodec::GetIntArray("k");
    else (void)PrefsArrayCodec::GetStringArray("k");
    (void)PrefsArrayCodec::GetBool("k");
    zel::Log::clear();
    return 0;
}
