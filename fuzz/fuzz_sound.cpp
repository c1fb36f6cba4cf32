// Sound descriptions: any file in the sounds folder is read to a clip or one
// fault line. Short clips are rendered too (the synthesis trusts the reader's
// ranges); long ones only parsed, to keep each run quick.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/audio/ClipDescription.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/ContentJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    std::string err;
    if (!zel::parseCappedJson(zel::fuzz::asText(data, size), doc, err)) return 0;
    zel::ClipDesc desc;
    if (!zel::parseClipDescription(doc, desc, err)) return 0;
    double end = desc.length;
    for (const auto& l : desc.layers)
        for (const auto& e : l.events) end = std::max(end, e.start + e.gate + l.envelope.release);
    if (end <= 0.25) (void)zel::renderClip(desc, "fuzz");
    return 0;
}
