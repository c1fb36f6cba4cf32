// The input steps of scenario scripts.
#include "platform/app/InputSteps.h"

#include <cstdlib>
#include <string>

#include "platform/app/Scenario.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace zel {

namespace {

// Gives null and fills the failure text when the world's input is not scripted. The steps call it
// first and stop on null, before queueing an event or running a frame.
ScriptedInput* scriptedOf(ScenarioContext& c, std::string& failure) {
    ScriptedInput* s = Input::of(c.world).scripted();
    if (!s) failure = "expected the world to take scripted input, saw none";
    return s;
}

// Accepts a word only if strtod used all of it: 12.5 passes, 12px stops at the p and fails. An
// empty word also ends at the terminator, hence its own test. out is written even on failure.
bool number(const std::string& w, double& out) {
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return !w.empty() && end && *end == '\0';
}

bool keyStep(ScenarioContext& c, const ScenarioStep& s, std::string& f) {
    ScriptedInput* in = scriptedOf(c, f);
    if (!in) return false;
    const std::string& verb = s.words[1];
    const std::string& name = s.words[2];
    // The order matters: the index from findControl is dereferenced only once the name is known to
    // exist. An axis name is refused as well.
    if (!findControl(name) || !isButton(inputControls()[*findControl(name)].kind)) {
        f = "expected a key or gamepad button name, got " + name;
        return false;
    }
    // The verbs are tested by exclusion so that press takes both branches: down queues one event
    // and runs one frame, up does the same, press queues two and runs two. The frame between them
    // keeps its down and up apart.
    if (verb != "up") in->keyDown(name);
    if (verb == "press") c.frame();
    if (verb != "down") in->keyUp(name);
    c.frame();
    return true;
}

bool pointerStep(ScenarioContext& c, const ScenarioStep& s, std::string& f) {
    ScriptedInput* in = scriptedOf(c, f);
    if (!in) return false;
    double x = 0, y = 0;
    if (!number(s.words[2], x) || !number(s.words[3], y)) {
        f = "expected pixel coordinates X Y from the bottom-left, got " + s.words[2] + " " + s.words[3];
        return false;
    }
    const std::string& verb = s.words[1];
    // Whatever is neither down nor up counts as a move, which holds because addInputSteps
    // registers just these three verbs.
    if (verb == "down") in->pointerDown(x, y);
    else if (verb == "up") in->pointerUp(x, y);
    else in->pointerMove(x, y);
    c.frame();
    return true;
}

bool axisStep(ScenarioContext& c, const ScenarioStep& s, std::string& f) {
    ScriptedInput* in = scriptedOf(c, f);
    if (!in) return false;
    double v = 0;
    auto id = findControl(s.words[2]);
    if (!id || inputControls()[*id].kind != ControlKind::GamepadAxis || !number(s.words[3], v)) {
        f = "expected a gamepad axis name and a value, got " + s.words[2] + " " + s.words[3];
        return false;
    }
    in->gamepadAxis(s.words[2], static_cast<float>(v));
    c.frame();
    return true;
}

}  // namespace

void addInputSteps() {
    for (const char* verb : {"down", "up", "press"}) Scenario::addStepKind(std::string("key ") + verb, {3, 3, keyStep});
    for (const char* verb : {"down", "move", "up"})
        Scenario::addStepKind(std::string("pointer ") + verb, {4, 4, pointerStep});
    Scenario::addStepKind("gamepad axis", {4, 4, axisStep});
}

}  // namespace zel
