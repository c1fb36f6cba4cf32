// Scene files: JSON objects with name, tag, layer, active, transform, children
// and behaviours (a "class" and its fields by their given names). An entry
// {"include": "Name", ...} pulls in content/templates/Name.json, with any of
// name, tag, layer, active and transform overridden.
//
// Loading is two passes: parse (any thread: file, JSON, includes), then build
// on the main thread: objects and plain fields first, then every reference and
// binding, then each class's own content checks. Any fault fails the whole load
// with one line naming file, object path, field and what was expected.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zel {

class World;
class GameObject;

struct ParsedScene {
    std::string name;  // canonical
    std::string file;  // for error lines
    nlohmann::json doc;
};

// Reads content/scenes/<name>.json under contentDir. Null with err on failure.
std::shared_ptr<ParsedScene> parseSceneFile(const std::string& contentDir, const std::string& name, std::string& err);
// Parses scene text (tests, tools); includes resolve under contentDir.
std::shared_ptr<ParsedScene> parseSceneText(const std::string& text, const std::string& name, const std::string& file,
                                            const std::string& contentDir, std::string& err);
// Builds the scene's objects staged (no hooks run). On failure nothing is left behind.
bool buildScene(World& world, const ParsedScene& scene, std::vector<GameObject*>& roots, std::string& err);

}  // namespace zel
