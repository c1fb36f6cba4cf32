// The services' settings file and the remote values file: both are JSON a
// player can edit in the data folder. Every input is applied over the
// defaults, then read as remote values the way the remote configuration does.
#include "FuzzSupport.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Log.h"
#include "platform/sdk/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        zel::Log::setEcho(false, false);
        return true;
    }();
    (void)quiet;
    std::string_view text = zel::fuzz::asText(data, size);
    zel::ServiceSettings s;
    zel::applyServiceSettings(s, text, "settings.json");
    nlohmann::json doc;
    std::string err;
    if (zel::parseCappedJson(text, doc, err) && doc.is_object())
        for (auto& [k, v] : doc.items()) (void)(v.is_string() ? v.get<std::string>() : v.dump());
    zel::Log::clear();
    return 0;
}
