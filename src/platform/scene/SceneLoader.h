// Scene files: JSON objects with name, tag, layer, active, transform, children
// and behaviours (a "class" and its fields by their given names).
//
// An entry {"include": "Name", ...} pulls in content/templates/Name.json
// (its own includes expanded first) and lays the entry's other keys over it:
// - name, tag, layer, active and children replace the template's;
// - transform merges per field: a position given keeps the template's
//   rotation and scale;
// - behaviours merge: the n-th entry of a class matches the template's n-th
//   behaviour of that class, and each field given (enabled too) replaces that
//   field only; an entry of a class the template lacks is added after the
//   template's behaviours. More entries of a class than the template has (when
//   it has any) is a content fault: an override never adds a second one.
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
