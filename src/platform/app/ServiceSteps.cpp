// The service steps of scenario scripts.
#include "platform/app/ServiceSteps.h"

#include <fstream>
#include <string>

#include "platform/app/Scenario.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/DataDirectory.h"

namespace zel {

namespace {

// expect overlay TEXT: the top overlay (popup, ad, services screen) shows TEXT in
// its title, text or a line; expect overlay none: nothing is on screen.
bool expectOverlay(ScenarioContext& c, const ScenarioStep& s, std::string& f) {
    const Overlay* top = Overlays::of(c.world).top();
    if (s.words[2] == "none") {
        if (!top) return true;
        f = "expected no overlay, saw \"" + top->title + "\"";
        return false;
    }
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

// A file the services keep in the data folder (analytics.log, shares.jsonl):
// a plain name only, never a path out of the folder.
bool expectFile(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    const std::string& name = s.words[2];
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        f = "expected a file name of the data folder, got \"" + name + "\"";
        return false;
    }
    const std::filesystem::path file = dataDirectory() / name;
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        if (line.find(s.words[3]) != std::string::npos) return true;
    f = "expected a line containing \"" + s.words[3] + "\" in " + name + ", saw " + std::to_string(lines) +
        " other lines";
    return false;
}

}  // namespace

void addServiceSteps() {
    Scenario::addStepKind("expect overlay", {3, 3, expectOverlay});
    Scenario::addStepKind("expect file", {4, 4, expectFile});
}

}  // namespace zel
