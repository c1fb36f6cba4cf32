// Reading animator controllers.
#include "platform/render/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zel {

namespace {

using nlohmann::json;

// Turns a JSON controller into lists that refer to one another by index. Order matters: parse()
// reads the parameters first because channels and conditions look them up by name, and readLayer()
// reads the states before the default and the transitions that name them. Target paths are
// collected as properties are read, each stored once, with "." and the empty path both meaning the
// animator's own object. Helpers return false with err filled, and type errors thrown by the JSON
// library are caught in parse().
int targetIndex(AnimatorController& c, const std::string& path) {
    std::string p = path == "." ? "" : path;
    auto it = std::find(c.targets.begin(), c.targets.end(), p);
    if (it != c.targets.end()) return static_cast<int>(it - c.targets.begin());
    c.targets.push_back(p);
    return static_cast<int>(c.targets.size() - 1);
}

bool readProperty(AnimatorController& c, const json& j, AnimProperty& out, std::string& err) {
    std::string prop = j.value("property", std::string());
    auto dot = prop.find('.');
    // "rotation.y" splits into "rotation" and "y". Without a dot the axis stays empty, gets -1
    // below and is refused; so is "position.x.y", whose axis would be "x.y".
    std::string kind = prop.substr(0, dot), axis = dot == std::string::npos ? "" : prop.substr(dot + 1);
    out.kind = kind == "position" ? 0 : kind == "rotation" ? 1 : kind == "scale" ? 2 : -1;
    out.axis = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
    if (out.kind < 0 || out.axis < 0) {
        err = "property \"" + prop + "\" is none of position|rotation|scale . x|y|z";
        return false;
    }
    // Registered only once the property is valid, so a bad one adds no target. A missing "target"
    // means the object itself.
    out.target = targetIndex(c, j.value("target", std::string()));
    return true;
}

bool readParameterRef(const AnimatorController& c, const json& j, int& out, std::string& err) {
    // A value that is not a string is looked up as an empty name, so it ends in the same error as
    // an unknown parameter instead of an exception.
    std::string name = j.is_string() ? j.get<std::string>() : std::string();
    out = c.findParameter(name);
    if (out < 0) err = "no parameter named \"" + name + "\"";
    return out >= 0;
}

bool readCondition(const AnimatorController& c, const json& j, AnimCondition& out, std::string& err) {
    // The short form, a bare name, sets only the parameter and leaves op and value at their
    // defaults.
    if (j.is_string()) return readParameterRef(c, j, out.parameter, err);
    // The long form looks like ["Speed", ">", 3]. Type and size are tested before the entries,
    // since indexing relies on them.
    if (!j.is_array() || j.size() != 3 || !j[1].is_string() || !j[2].is_number()) {
        err = "\"when\" is a parameter name or [name, op, value]";
        return false;
    }
    if (!readParameterRef(c, j[0], out.parameter, err)) return false;
    std::string op = j[1].get<std::string>();
    static const std::pair<const char*, AnimCondition::Op> ops[] = {
        {">", AnimCondition::Greater},    {"<", AnimCondition::Less},   {">=", AnimCondition::GreaterEqual},
        {"<=", AnimCondition::LessEqual}, {"==", AnimCondition::Equal}, {"!=", AnimCondition::NotEqual}};
    auto it = std::find_if(std::begin(ops), std::end(ops), [&](const auto& p) { return op == p.first; });
    if (it == std::end(ops)) {
        err = "op \"" + op + "\" is none of > < >= <= == !=";
        return false;
    }
    out.op = it->second;
    out.value = j[2].get<float>();
    return true;
}

// Returns -1 for an unknown name; callers turn that into an error.
int stateIndex(const AnimLayer& l, const std::string& name) {
    for (std::size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool readLayer(AnimatorController& c, const json& j, AnimLayer& layer, std::string& err) {
    layer.name = j.value("name", std::string("Base"));
    // At least one state is required, because the default below falls back to the first.
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
        err = "layer " + layer.name + " needs \"states\"";
        return false;
    }
    for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
        AnimState s;
        s.name = it.key();
        for (const json& p : it.value().value("pose", json::array())) {
            AnimPoseValue v;
            if (!readProperty(c, p, v.property, err)) return false;
            v.value = p.value("value", 0.0f);
            s.pose.push_back(v);
        }
        layer.states.push_back(std::move(s));
    }
    // The JSON library keeps object keys sorted, so the first state is first by name, not by place
    // in the text: with "ride" and "crash" and no "default", the layer starts in "crash".
    std::string def = j.value("default", layer.states.front().name);
    layer.defaultState = stateIndex(layer, def);
    if (layer.defaultState < 0) {
        err = "layer " + layer.name + ": no default state \"" + def + "\"";
        return false;
    }
    for (const json& t : j.value("transitions", json::array())) {
        AnimTransition tr;
        std::string from = t.value("from", std::string("any")), to = t.value("to", std::string());
        // -1 stands for "any" here but is also what stateIndex() returns for an unknown name, so
        // the check below looks at the text of `from` to tell the two apart.
        tr.from = from == "any" ? -1 : stateIndex(layer, from);
        tr.to = stateIndex(layer, to);
        if ((from != "any" && tr.from < 0) || tr.to < 0) {
            err = "layer " + layer.name + ": a transition names an unknown state (" + from + " -> " + to + ")";
            return false;
        }
        if (!t.contains("when")) {
            err = "layer " + layer.name + ": transition " + from + " -> " + to + " needs \"when\"";
            return false;
        }
        if (!readCondition(c, t["when"], tr.when, err)) return false;
        // A missing or negative duration becomes 0, which the animator takes as an immediate
        // switch.
        tr.duration = std::max(0.0f, t.value("duration", 0.0f));
        layer.transitions.push_back(tr);
    }
    return true;
}

}  // namespace

// Returns the position in `parameters`, the number that channels and conditions store, so the list
// must not be reordered after parsing.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::parse(const json& d, AnimatorController& c, std::string& err) {
    // Starts from an empty controller, so nothing from an earlier parse remains. When parsing
    // fails, c may be left partly filled and should not be used.
    c = {};
    try {
        if (!d.is_object()) {
            err = "a controller is an object";
            return false;
        }
        json params = d.value("parameters", json::object());
        for (auto it = params.begin(); it != params.end(); ++it) {
            AnimParameter p;
            p.name = it.key();
            // A parameter can be a number, a boolean stored as 1 or 0, or an object with "trigger"
            // and "value". Any other type still creates the parameter, with its default value.
            if (it.value().is_number()) p.value = it.value().get<float>();
            else if (it.value().is_boolean()) p.value = it.value().get<bool>() ? 1.0f : 0.0f;
            else if (it.value().is_object()) {
                p.trigger = it.value().value("trigger", false);
                p.value = it.value().value("value", 0.0f);
            }
            c.parameters.push_back(p);
        }
        for (const json& ch : d.value("channels", json::array())) {
            AnimChannel a;
            // The key is tested first because indexing a const object needs it to exist; a missing
            // one is passed on as null and reported as an unknown parameter.
            if (!readParameterRef(c, ch.contains("parameter") ? ch["parameter"] : json(), a.parameter, err))
                return false;
            if (!readProperty(c, ch, a.property, err)) return false;
            a.scale = ch.value("scale", 1.0f);
            a.rate = ch.value("rate", false);
            c.channels.push_back(a);
        }
        for (const json& l : d.value("layers", json::array())) {
            AnimLayer layer;
            if (!readLayer(c, l, layer, err)) return false;
            c.layers.push_back(std::move(layer));
        }
    } catch (const json::exception& e) {
        // Reached from any depth, for example when "scale" holds text, so the helpers can read
        // typed values without checking each one.
        err = std::string("a value of the wrong type (") + e.what() + ")";
        return false;
    }
    return true;
}

}  // namespace zel
