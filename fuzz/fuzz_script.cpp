// Scenario scripts: any text is a list of steps or one fault line naming the
// line. Only the parse runs (the steps' bodies need a World).
#include "FuzzSupport.h"
#include "platform/app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::Scenario script;
    std::string err;
    (void)script.parse(std::string(zel::fuzz::asText(data, size)), "fuzz.scn", err);
    return 0;
}
