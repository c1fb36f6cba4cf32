// The service steps of scenario scripts.
#include "platform/app/ServiceSteps.h"

#include <fstream>
#include <string>

#include "platform/app/Scenario.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/sdk/Services.h"

namespace zel {

namespace {

bool expectOverlay(ScenarioContext& c, const ScenarioStep& s, std::string& f) {
    const Overlay* top = Overlays::of(c.world).top();
    if (!top) {
        f = "expected an overlay showing \"" + s.words[2] + "\", saw none";
        return false;
    }
    const std::string& want = s.words[2];
    if (top->title.find(want) != std::string::npos || top->text.find(want) != std::string::npos) return true;
    std::string seen = "\"" + top->title + "\"";
    for (const std::string& line : top->lines) {
        if (line.find(want) != std::string::npos) return true;
        seen += ", \"" + line + "\"";
    }
    f = "expected an overlay showing \"" + want + "\", saw " + seen;
    return false;
}

bool expectAnalytics(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    const std::filesystem::path log = dataDirectory() / Services::kAnalyticsLogFile;
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        if (line.find(s.words[2]) != std::string::npos) return true;
    f = "expected an analytics line containing \"" + s.words[2] + "\", saw " + std::to_string(lines) +
        " other lines in " + log.string();
    return false;
}

}  // namespace

void addServiceSteps() {
    Scenario::addStepKind("expect overlay", {3, 3, expectOverlay});
    Scenario::addStepKind("expect analytics", {3, 3, expectAnalytics});
}

}  // namespace zel
