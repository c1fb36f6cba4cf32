// The build pass of the loader: objects, fields, references and content checks
// (SceneLoaderIncludes.cpp reads the files and expands the includes).
#include "platform/scene/SceneLoader.h"

#include <map>

#include "platform/core/ContentJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zel {

namespace {

// Turns a parsed scene document into staged world objects. buildObject creates each object,
// applies its own settings, then its behaviours, then recurses into its children; while a field is
// decoded, its codec can call back into addReference, which queues the slot. Only once the whole
// tree exists does resolveAll look up the queued paths, so a reference can name an object that
// comes later in the file. checkContent runs last, on resolved references. The first fault stops
// the build, and buildScene then discards what was staged.
struct PendingRef {
    // A raw address handed to resolve only after all objects are built, so whatever holds it must
    // not move or be freed before then.
    void* slot;
    std::string path;
    ResolveFn resolve;
    GameObject* from;
    std::string where;  // "Class.field"
};

class Builder final : public DecodeContext {
public:
    Builder(World& w, const ParsedScene& s) : world_(w), scene_(s) {}

    // Called back during a field's decode; the object and field name come from current_ and
    // where_, which buildBehaviour sets just before.
    void addReference(void* slot, std::string path, ResolveFn resolve) override {
        refs_.push_back({slot, std::move(path), resolve, current_, where_});
    }

    // Returns false with err filled at the first fault, leaving half-built objects for buildScene
    // to discard. Roots are appended as they are finished, so their order is that of the
    // document's list.
    bool build(std::vector<GameObject*>& roots, std::string& err) {
        const auto& doc = scene_.doc;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            if (k != "objects" && k != "name" && k != "layers")
                return fail(err, "", "", "unknown key \"" + k + "\" (expected objects, name or layers)");
        }
        // Read before the objects, because readLayer looks names up in layers_.
        if (doc.contains("layers")) {
            if (!doc["layers"].is_object()) return fail(err, "", "layers", "an object of name: number");
            for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
                if (!it.value().is_number_integer() || it.value().get<long long>() < 0 ||
                    it.value().get<long long>() > 31)
                    return fail(err, "", "layers." + it.key(), "a layer number 0-31");
                layers_[it.key()] = it.value().get<int>();
            }
        }
        for (const auto& o : doc["objects"]) {
            GameObject* r = buildObject(o, nullptr, err);
            if (!r) return false;
            roots.push_back(r);
        }
        // lookup searches this list, so it has to be set before resolveAll.
        roots_ = &roots;
        return resolveAll(err) && checkContent(roots, err);
    }

private:
    // Returns false so that callers can return it directly. In main.json, path "/Menu/Title" with
    // field "layer" gives "main.json: /Menu/Title: layer: expected ..."; an empty path prints
    // "(scene)" and an empty field is left out.
    bool fail(std::string& err, const std::string& path, const std::string& field, const std::string& expected) {
        err = scene_.file + ": " + (path.empty() ? "(scene)" : path) + (field.empty() ? "" : ": " + field) +
              ": expected " + expected;
        return false;
    }

    static std::string pathOf(GameObject* parent, const std::string& name) {
        return (parent ? objectPath(parent) : std::string()) + "/" + name;
    }

    GameObject* buildObject(const nlohmann::json& j, GameObject* parent, std::string& err) {
        // The path is worked out before the checks, so even an entry that is not an object or has
        // no name can be reported, with "?" in place of its name.
        std::string here = pathOf(
            parent, j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?");
        if (!j.is_object()) {
            fail(err, here, "", "an object");
            return nullptr;
        }
        if (!j.contains("name") || !j["name"].is_string()) {
            fail(err, here, "name", "a string");
            return nullptr;
        }
        static const char* kKeys[] = {"name", "tag", "layer", "active", "transform", "children", "behaviours"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known |= it.key() == k;
            if (!known) {
                fail(err, here, it.key(),
                     "one of name, tag, layer, active, transform, children, behaviours (unknown key)");
                return nullptr;
            }
        }
        // Shape, name and keys are checked above, so those faults stage nothing for this entry.
        // From here on a null return leaves obj staged, and buildScene's clean-up has to find it.
        GameObject& obj = world_.createStaged(j["name"].get<std::string>(), parent);
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) {
                fail(err, here, "tag", "a string");
                return nullptr;
            }
            obj.setTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer") && !readLayer(obj, j["layer"], here, err)) return nullptr;
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) {
                fail(err, here, "active", "true or false");
                return nullptr;
            }
            obj.setActive(j["active"].get<bool>());  // staged: only the flag changes
        }
        if (j.contains("transform") && !readTransform(obj, j["transform"], here, err)) return nullptr;
        if (j.contains("behaviours")) {
            if (!j["behaviours"].is_array()) {
                fail(err, here, "behaviours", "a list");
                return nullptr;
            }
            for (const auto& b : j["behaviours"])
                if (!buildBehaviour(obj, b, here, err)) return nullptr;
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                fail(err, here, "children", "a list");
                return nullptr;
            }
            for (const auto& c : j["children"])
                if (!buildObject(c, &obj, err)) return nullptr;
        }
        return &obj;
    }

    bool readLayer(GameObject& obj, const nlohmann::json& v, const std::string& here, std::string& err) {
        static const std::map<std::string, int> kBuiltIn = {
            {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31) {
            obj.setLayer(v.get<int>());
            return true;
        }
        if (v.is_string()) {
            std::string n = v.get<std::string>();
            // The scene's own layer names win over the built-in ones: with "layers": {"UI": 9},
            // the name "UI" gives 9, not 5.
            if (auto it = layers_.find(n); it != layers_.end()) {
                obj.setLayer(it->second);
                return true;
            }
            if (auto it = kBuiltIn.find(n); it != kBuiltIn.end()) {
                obj.setLayer(it->second);
                return true;
            }
        }
        return fail(err, here, "layer", "a layer number 0-31 or a known layer name, got " + describeJson(v));
    }

    bool readTransform(GameObject& obj, const nlohmann::json& t, const std::string& here, std::string& err) {
        if (!t.is_object()) return fail(err, here, "transform", "an object with position, rotation, scale");
        // An absent key returns true and leaves out at its default; false comes only from a value
        // that is not a list of three numbers.
        auto vec = [&](const char* key, Vec3& out) {
            if (!t.contains(key)) return true;
            const auto& v = t[key];
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                return fail(err, here, std::string("transform.") + key, "[x, y, z]");
            out = {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
            return true;
        };
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
                return fail(err, here, "transform." + it.key(), "position, rotation or scale (unknown key)");
        // All three values are read before any is applied. A transform with only a position
        // therefore sets rotation to 0 and scale to 1.
        Vec3 p{}, r{}, s{1, 1, 1};
        if (!vec("position", p) || !vec("rotation", r) || !vec("scale", s)) return false;
        obj.transform().setLocalPosition(p);
        obj.transform().setLocalEulerAngles(r);
        obj.transform().setLocalScale(s);
        return true;
    }

    bool buildBehaviour(GameObject& obj, const nlohmann::json& b, const std::string& here, std::string& err) {
        if (!b.is_object() || !b.contains("class") || !b["class"].is_string())
            return fail(err, here, "behaviours", "{\"class\": name, fields...}");
        std::string cls = b["class"].get<std::string>();
        const ClassInfoBase* info = BehaviourRegistry::find(cls);
        if (!info) return fail(err, here, cls, "a known behaviour class (unknown class \"" + cls + "\")");
        Behaviour* beh = world_.addStagedBehaviour(obj, *info);
        for (auto it = b.begin(); it != b.end(); ++it) {
            const std::string& key = it.key();
            if (key == "class") continue;
            if (key == "enabled") {
                if (!it.value().is_boolean()) return fail(err, here, cls + ".enabled", "true or false");
                // Only false needs a call; true leaves the behaviour as it was staged.
                if (!it.value().get<bool>()) world_.setEnabled(*beh, false);  // staged: flag only
                continue;
            }
            const FieldInfo* f = info->findField(key);
            if (!f)
                return fail(err, here, cls + "." + key,
                            "a field of " + cls + " (unknown field; it has: " + fieldList(*info) + ")");
            if (f->kind != FieldKind::Configured)
                return fail(err, here, cls + "." + key, "a configured field (this one is run state, set by the game)");
            // Both must be set before decode, since addReference copies them into the queue;
            // where_ also names the field if decode fails.
            current_ = &obj;
            where_ = cls + "." + key;
            std::string why;
            bool read = false;
            try {
                read = f->ops->decode(f->address(beh), it.value(), *this, why);
            } catch (const nlohmann::json::exception& e) {  // a field codec that missed a type check
                why = std::string(f->ops->typeName) + ", got " + describeJson(it.value()) + " (" +
                      cutForMessage(e.what()) + ")";
            }
            if (!read) return fail(err, here, where_, why);
        }
        return true;
    }

    // Names only the configured fields, the ones buildBehaviour accepts from a scene, and gives
    // "none" if the class has none.
    static std::string fieldList(const ClassInfoBase& info) {
        std::string s;
        for (const auto& f : info.fields())
            if (f.kind == FieldKind::Configured) s += (s.empty() ? "" : ", ") + f.name;
        return s.empty() ? "none" : s;
    }

    // An absolute path is tried against this scene's roots first, then against the world; a
    // relative one starts at from. Null means nothing was found. For "/Menu/List/Item" head is
    // "Menu" and tail is "List/Item"; for "/Menu" tail is empty and the root itself is the answer.
    GameObject* lookup(GameObject* from, const std::string& path) const {
        if (!path.empty() && path[0] == '/') {
            std::string rest = path.substr(1);
            std::size_t slash = rest.find('/');
            std::string head = rest.substr(0, slash);
            std::string tail = slash == std::string::npos ? "" : rest.substr(slash + 1);
            for (GameObject* r : *roots_) {
                if (r->name() != head) continue;
                if (tail.empty()) return r;
                // A miss does not end the search: another root of the same name may still hold the
                // tail.
                if (Transform* t = r->transform().find(tail)) return &t->gameObject();
            }
            return world_.findPath(path);  // objects kept from an earlier scene
        }
        Transform* t = from->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }

    bool resolveAll(std::string& err) {
        for (auto& r : refs_) {
            // rfind with position 0 can match only at the start, so these are prefix tests.
            bool relative =
                r.path.rfind("./", 0) == 0 || r.path.rfind("../", 0) == 0 || r.path == "." || r.path == "..";
            // A bare name such as "Title" is refused, and so is an empty path, whose [0] reads as
            // the null character.
            if (!relative && r.path[0] != '/')
                return fail(err, objectPath(r.from), r.where, "a path starting with / or ./, got \"" + r.path + "\"");
            GameObject* target = lookup(r.from, r.path);
            if (!target)
                return fail(err, objectPath(r.from), r.where, "an object at \"" + r.path + "\" (dangling reference)");
            std::string why;
            // resolve can still refuse an object that was found, giving its reason in why.
            if (!r.resolve(r.slot, target, why))
                return fail(err, objectPath(r.from), r.where, why + " at \"" + r.path + "\"");
        }
        return true;
    }

    // Walks the trees with an explicit stack, pushing in reverse so that a parent comes before its
    // children and siblings come in list order. The fault reported is the first one met in that
    // order.
    bool checkContent(const std::vector<GameObject*>& roots, std::string& err) {
        std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            for (const auto& b : o->behaviours()) {
                std::string fault = b->contentFault();
                if (!fault.empty()) return fail(err, objectPath(o), b->className(), fault);
            }
            const auto& ch = o->transform().children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        return true;
    }

    World& world_;
    // Held by reference, so the ParsedScene must outlive the Builder.
    const ParsedScene& scene_;
    std::vector<PendingRef> refs_;
    std::map<std::string, int> layers_;
    const std::vector<GameObject*>* roots_ = nullptr;
    GameObject* current_ = nullptr;
    std::string where_;
};

}  // namespace

bool buildScene(World& world, const ParsedScene& scene, std::vector<GameObject*>& roots, std::string& err) {
    Builder b(world, scene);
    if (b.build(roots, err)) return true;
    // Everything built so far hangs below the roots made so far, or is the
    // half-built root that failed: collect every staged root still unattached.
    std::vector<GameObject*> staged;
    // Only the tops of the trees are passed on. They are gathered first, so nothing is discarded
    // while forEachStaged is still walking.
    world.forEachStaged([&](GameObject& o) {
        if (!o.transform().parent()) staged.push_back(&o);
    });
    world.discardStaged(staged);
    // The pointers gathered so far would otherwise refer to discarded objects.
    roots.clear();
    return false;
}

}  // namespace zel
