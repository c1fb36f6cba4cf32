// What an Animator plays, read from the "animators" section of content/art:
//   "Rider": {
//     "parameters": {"Turn": 0, "crash": {"trigger": true}},
//     "channels": [{"parameter": "Turn", "target": "Body", "property": "rotation.z", "scale": -30},
//                  {"parameter": "Speed", "target": "Wheel", "property": "rotation.x", "scale": 90, "rate": true}],
//     "layers": [{"name": "Base", "default": "ride",
//                 "states": {"ride": {}, "crash": {"pose": [{"target": "Body", "property": "rotation.x", "value":
//                 -60}]}}, "transitions": [{"from": "ride", "to": "crash", "when": "crash", "duration": 0.2},
//                                 {"from": "any", "to": "ride", "when": ["Speed", ">", 1], "duration": 0.5}]}]
//   }
// Channels are continuous: property offset = parameter x scale (with "rate",
// that much per second, accumulated). States hold pose offsets, blended over a
// transition's duration. Offsets are relative to the pose the targets had when
// the animator woke. Properties: position.x|y|z, rotation.x|y|z (local Euler
// degrees), scale.x|y|z. A condition is a parameter name (true when above 0.5;
// a trigger is used up by the transition it fires) or [name, op, value] with
// op one of > < >= <= == !=.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zel {

struct AnimParameter {
    std::string name;
    float value = 0;
    bool trigger = false;
};

// A property of a target: position, rotation or scale, one axis.
struct AnimProperty {
    int target = 0;  // index into AnimatorController::targets
    int kind = 0;    // 0 position, 1 rotation, 2 scale
    int axis = 0;
};

struct AnimChannel {
    int parameter = 0;
    AnimProperty property;
    float scale = 1;
    bool rate = false;
};

struct AnimPoseValue {
    AnimProperty property;
    float value = 0;
};

struct AnimCondition {
    int parameter = 0;
    enum Op { Truthy, Greater, Less, GreaterEqual, LessEqual, Equal, NotEqual } op = Truthy;
    float value = 0;
};

struct AnimState {
    std::string name;
    std::vector<AnimPoseValue> pose;
};

struct AnimTransition {
    int from = -1;  // -1: any state (never to itself)
    int to = 0;
    AnimCondition when;
    float duration = 0;
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;
    int defaultState = 0;
    std::vector<AnimTransition> transitions;
};

struct AnimatorController {
    std::vector<AnimParameter> parameters;
    std::vector<std::string> targets;  // paths below the animator's object ("" is itself)
    std::vector<AnimChannel> channels;
    std::vector<AnimLayer> layers;

    int findParameter(std::string_view name) const;
    // False with err (naming the part that is wrong) on a bad description.
    static bool parse(const nlohmann::json& desc, AnimatorController& out, std::string& err);
};

}  // namespace zel
