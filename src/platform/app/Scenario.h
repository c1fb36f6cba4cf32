// Scenario scripts: a small line-based language that plays the game headless
// as a person would (docs/scenarios.md). Each step runs in order; steps that
// take time advance the World by whole 1/60 s frames. The first expectation that
// fails stops the script with its line, what was expected and what was seen.
//
// The core steps live in Scenario.cpp; input, preferences, device and service
// steps are added by their modules through addStepKind (all of them once, by
// addEngineSteps in ScenarioSteps.h), so each part of the engine owns the steps
// that drive it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zel {

class World;
class GameObject;

struct ScenarioStep {
    int line = 0;
    std::string text;                // the line as written, for messages
    std::vector<std::string> words;  // split on blanks; "quoted text" is one word
};

struct ScenarioResult {
    bool ok = true;
    std::string message;  // "file:line: step: expected ..., saw ..."
    long long frames = 0;
};

class ScenarioContext {
public:
    explicit ScenarioContext(World& w) : world(w) {}
    World& world;
    long long frames = 0;

    void frame();
    void advanceFrames(long long n);
    // An object by name, path ("/A/B") or Class.field naming an object reference of
    // that class's live instance. Several with one name: the one active in the hierarchy.
    GameObject* resolveObject(const std::string& name, std::string& why) const;
    // A static of a class, or a field or run state of its first live instance.
    bool readValue(const std::string& classDotField, nlohmann::json& out, const void** ops, std::string& why) const;
};

// Handles one step; returns false with `failure` set ("expected ..., saw ...").
using StepHandler = std::function<bool(ScenarioContext&, const ScenarioStep&, std::string& failure)>;

// Checks a step's words when the script is read; false with `why` refuses the
// script with the step's line (a count that is not a number, or no finite one).
using StepCheck = std::function<bool(const ScenarioStep&, std::string& why)>;

struct StepKind {
    int minWords;  // including the verb (and sub-verb, if any)
    int maxWords;
    StepHandler run;
    StepCheck check = nullptr;
};

class Scenario {
public:
    // Key: "verb" or "verb sub" (e.g. "expect value", "key down"). A key that is
    // already there stops the program with one line naming it.
    static void addStepKind(const std::string& key, StepKind kind);

    bool parse(const std::string& text, const std::string& file, std::string& err);
    // Refuses a folder, a file it cannot read and a script without a step.
    bool parseFile(const std::string& path, std::string& err);
    ScenarioResult run(World& world);

    const std::vector<ScenarioStep>& steps() const { return steps_; }

    // Comparison of a value read from the game with a literal of the script,
    // read in the field's own type. OP is one of = != < <= > >=.
    static bool compare(const nlohmann::json& seen, const std::string& op, const nlohmann::json& want);
    static bool validOp(const std::string& op);

private:
    static std::map<std::string, StepKind>& kinds();
    static const StepKind* kindFor(const ScenarioStep& s, std::string* key = nullptr);
    std::string file_;
    std::vector<ScenarioStep> steps_;
};

}  // namespace zel
