// Scene files read and their includes expanded (the parse pass of the loader;
// see SceneLoader.h). Pure JSON work, any thread: no World, no objects.
#include <map>

#include "platform/core/ContentJson.h"
#include "platform/scene/SceneLoader.h"

namespace zel {

namespace {

constexpr int kMaxIncludeDepth = 16;
// Objects in one scene once its includes are expanded: a template included a
// hundred times by a template included a hundred times multiplies.
constexpr std::size_t kMaxSceneObjects = 50000;

// What one scene's expansion shares: the content folder and the objects so far.
struct Expansion {
    const std::string& dir;
    std::size_t objects = 0;
};

// A fault found while expanding includes, in the build's format.
bool includeFault(std::string& err, const std::string& file, const std::string& path, const std::string& field,
                  const std::string& expected) {
    err = file + ": " + (path.empty() ? "(scene)" : path) + (field.empty() ? "" : ": " + field) + ": expected " +
          expected;
    return false;
}

bool expandIncludes(nlohmann::json& obj, Expansion& x, const std::string& file, const std::string& parent, int depth,
                    std::string& err);

bool expandList(nlohmann::json& list, Expansion& x, const std::string& file, const std::string& parent, int depth,
                std::string& err) {
    if (!list.is_array()) return true;  // reported by the build with its object path
    for (auto& e : list)
        if (!expandIncludes(e, x, file, parent, depth, err)) return false;
    return true;
}

std::string childPath(const std::string& parent, const nlohmann::json& obj) {
    const auto it = obj.find("name");
    return parent + "/" + (it != obj.end() && it->is_string() ? it->get<std::string>() : "?");
}

// The include rule, applied to the expanded template `tpl` (see the header).
// Each override entry of a class takes the next behaviour of that class in the
// template: counting per class keeps an entry on its behaviour whatever order
// the template lists its classes in.
bool mergeBehaviours(nlohmann::json& tpl, const nlohmann::json& over, const std::string& file, const std::string& path,
                     const std::string& tplName, std::string& err) {
    if (!over.is_array()) return includeFault(err, file, path, "behaviours", "a list");
    nlohmann::json& mine = tpl["behaviours"];
    if (mine.is_null()) mine = nlohmann::json::array();
    if (!mine.is_array()) return true;  // the build reports the template's own fault
    auto classOf = [](const nlohmann::json& b) {
        const auto it = b.is_object() ? b.find("class") : b.end();
        return it != b.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::map<std::string, std::size_t> seen;  // override entries per class so far
    std::map<std::string, std::size_t> had;   // the template's behaviours per class
    for (const auto& b : mine) ++had[classOf(b)];
    for (const auto& entry : over) {
        std::string cls = classOf(entry);
        if (cls.empty()) return includeFault(err, file, path, "behaviours", "{\"class\": name, fields...}");
        std::size_t n = seen[cls]++;
        std::size_t count = had.count(cls) ? had[cls] : 0;
        if (count == 0) {  // a class the template lacks: added after its own
            mine.push_back(entry);
            continue;
        }
        if (n >= count)
            return includeFault(err, file, path, cls,
                                "at most " + std::to_string(count) + " " + cls + " entries (template \"" + tplName +
                                    "\" has " + std::to_string(count) + "; only a class it lacks is added)");
        nlohmann::json* match = nullptr;
        for (auto& b : mine)
            if (classOf(b) == cls && n-- == 0) {
                match = &b;
                break;
            }
        for (auto it = entry.begin(); it != entry.end(); ++it) (*match)[it.key()] = it.value();
    }
    return true;
}

bool mergeInclude(nlohmann::json& tpl, const nlohmann::json& over, const std::string& file, const std::string& path,
                  const std::string& tplName, std::string& err) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "include") continue;
        if (key == "transform") {
            if (!it->is_object())
                return includeFault(err, file, path, "transform", "an object with position, rotation, scale");
            nlohmann::json& t = tpl["transform"];
            if (!t.is_object()) t = nlohmann::json::object();
            for (auto f = it->begin(); f != it->end(); ++f) t[f.key()] = f.value();
        } else if (key == "behaviours") {
            if (!mergeBehaviours(tpl, *it, file, path, tplName, err)) return false;
        } else {
            tpl[key] = *it;  // name, tag, layer, active, children; unknown keys are the build's to report
        }
    }
    return true;
}

bool expandIncludes(nlohmann::json& obj, Expansion& x, const std::string& file, const std::string& parent, int depth,
                    std::string& err) {
    if (!obj.is_object()) return true;
    if (++x.objects > kMaxSceneObjects) {
        err = file + ": more than " + std::to_string(kMaxSceneObjects) + " objects once includes are expanded";
        return false;
    }
    if (obj.contains("include")) {
        if (depth >= kMaxIncludeDepth) {
            err = file + ": includes nested too deep (a cycle?)";
            return false;
        }
        if (!obj["include"].is_string() || !isContentName(obj["include"].get<std::string>())) {
            err = file + ": include: expected a template name, got " + describeJson(obj["include"]);
            return false;
        }
        std::string name = obj["include"].get<std::string>();
        std::string path = x.dir + "/templates/" + name + ".json";
        std::string text, why;
        if (!readCappedFile(path, kMaxContentBytes, text, why)) {
            err = file + ": include \"" + name + "\": expected the file " + path;
            return false;
        }
        nlohmann::json tpl;
        if (!parseCappedJson(text, tpl, why) || !tpl.is_object()) {
            err = path + ": expected one JSON object (" + (why.empty() ? "not an object" : why) + ")";
            return false;
        }
        // The object's path is the one it ends up with, renamed or not.
        std::string here = childPath(parent, obj.contains("name") ? obj : tpl);
        // The template is expanded on its own first, so the override lands on
        // what it includes as well; children given here are this file's.
        if (!expandIncludes(tpl, x, path, parent, depth + 1, err)) return false;
        if (obj.contains("children") && !expandList(obj["children"], x, file, here, depth, err)) return false;
        if (!mergeInclude(tpl, obj, file, here, name, err)) return false;
        obj = std::move(tpl);
        return true;
    }
    if (obj.contains("children")) return expandList(obj["children"], x, file, childPath(parent, obj), depth, err);
    return true;
}

std::shared_ptr<ParsedScene> finishParse(std::string_view text, const std::string& name, const std::string& file,
                                         const std::string& dir, std::string& err) {
    nlohmann::json doc;
    if (!parseCappedJson(text, doc, err)) {
        err = file + ": " + err;
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        err = file + ": expected an object with an \"objects\" list";
        return nullptr;
    }
    Expansion x{dir};
    try {
        if (!expandList(doc["objects"], x, file, "", 0, err)) return nullptr;
    } catch (const nlohmann::json::exception& e) {  // a reader that missed a type check
        err = file + ": a value of the wrong type (" + cutForMessage(e.what()) + ")";
        return nullptr;
    }
    auto scene = std::make_shared<ParsedScene>();
    scene->name = name;
    scene->file = file;
    scene->doc = std::move(doc);
    return scene;
}

}  // namespace

std::shared_ptr<ParsedScene> parseSceneFile(const std::string& contentDir, const std::string& name, std::string& err) {
    std::string file = contentDir + "/scenes/" + name + ".json";
    std::string text, why;
    if (!isContentName(name)) {
        err = file + ": expected a scene file (not found)";
        return nullptr;
    }
    if (!readCappedFile(file, kMaxContentBytes, text, why)) {
        err = why.ends_with("cannot be read") ? file + ": expected a scene file (not found)" : why;
        return nullptr;
    }
    return finishParse(text, name, file, contentDir, err);
}

std::shared_ptr<ParsedScene> parseSceneText(const std::string& text, const std::string& name, const std::string& file,
                                            const std::string& contentDir, std::string& err) {
    return finishParse(text, name, file, contentDir, err);
}

}  // namespace zel
