// Art descriptions, the build-on-first-use cache and its sweep.
#include "platform/render/art/ArtLibrary.h"

#include <cstring>

#include <algorithm>
#include <filesystem>

#include "platform/core/ContentJson.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/anim/AnimatorController.h"
#include "platform/render/art/ProceduralMesh.h"
#include "platform/render/art/ProceduralTexture.h"
#include "platform/render/text/Font.h"

namespace zel {

// Reads named JSON descriptions once, builds meshes, textures and materials from them on first
// request, and shares the results through caches keyed by name. A request for a material list runs
// down through material() to texture(), and each result holds the ones below it. sweep() depends
// on that chain: a use count of one means only the cache holds an entry, so holders have to go
// before what they hold. Failed builds are not cached.
ArtLibrary::~ArtLibrary() = default;

ArtLibrary& ArtLibrary::of(World& world) { return world.requireModule<ArtLibrary>(); }

void ArtLibrary::loadDescriptions() {
    if (loaded_) return;
    // Set before any reading, so a missing folder or a bad file is not tried again on each lookup.
    loaded_ = true;
    namespace fs = std::filesystem;
    fs::path dir = fs::path(contentDir_) / "art";
    std::error_code ec;
    if (contentDir_.empty() || !fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // a clash names the same file every run
    for (const fs::path& f : files) {
        nlohmann::json doc;
        std::string err;
        // A file that fails is logged and the loop goes on, so the other files still supply their
        // descriptions.
        if (!readJsonFile(f.string(), doc, err)) Log::error("art: " + err + " (not valid JSON)");
        else if (!addDescriptions(std::move(doc), f.string(), err)) Log::error("art: " + err);
    }
}

// Merges one document into the four tables, moving its values out. It stops at the first fault,
// and entries merged before that point stay in place.
bool ArtLibrary::addDescriptions(nlohmann::json doc, const std::string& file, std::string& err) {
    if (!doc.is_object()) {
        err = file + ": expected an object with \"meshes\", \"textures\", \"materials\" or \"animators\"";
        return false;
    }
    std::pair<const char*, nlohmann::json*> sections[] = {{"meshes", &meshDesc_},
                                                          {"textures", &textureDesc_},
                                                          {"materials", &materialDesc_},
                                                          {"animators", &animatorDesc_}};
    for (auto [key, into] : sections) {
        if (!doc.contains(key)) continue;
        if (!doc[key].is_object()) {
            err = file + ": \"" + key + "\" is an object of named descriptions";
            return false;
        }
        for (auto it = doc[key].begin(); it != doc[key].end(); ++it) {
            // A table that is still a null JSON value works here: contains() answers false, and
            // the first assignment by key turns it into an object.
            if (into->contains(it.key())) {
                err = file + ": " + key + "." + it.key() + " is described twice";
                return false;
            }
            (*into)[it.key()] = std::move(it.value());  // the document is ours: no copy
        }
    }
    return true;
}

bool ArtLibrary::hasMesh(std::string_view name) {
    loadDescriptions();
    return isBuiltinShape(std::string(name)) || meshDesc_.contains(name);
}

bool ArtLibrary::hasTexture(std::string_view name) {
    loadDescriptions();
    std::string base(name);
    // A pressed look has no description of its own; it is derived from the base name's, so the
    // base is what gets looked up.
    if (base.ends_with(kPressedSuffix)) base.resize(base.size() - std::string_view(kPressedSuffix).size());
    return base == "white" || textureDesc_.contains(base);
}

bool ArtLibrary::hasMaterial(std::string_view name) {
    loadDescriptions();
    return name == "Default" || materialDesc_.contains(name);
}

const nlohmann::json* ArtLibrary::animator(std::string_view name) {
    loadDescriptions();
    auto it = animatorDesc_.find(name);
    // Points into the library's own table rather than to a copy, and is null for an unknown name.
    return it == animatorDesc_.end() ? nullptr : &*it;
}

// Parses a controller once and shares the read-only result between all animators that name it. A
// failed parse is not kept, so each later request parses again and fills err again; on success err
// is left untouched.
std::shared_ptr<const AnimatorController> ArtLibrary::animatorController(std::string_view name, std::string& err) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    const nlohmann::json* d = animator(name);
    if (!d) {
        err = "no animator \"" + std::string(name) + "\" in content/art";
        return nullptr;
    }
    auto made = std::make_shared<AnimatorController>();
    if (!AnimatorController::parse(*d, *made, err)) return nullptr;
    controllers_.emplace(std::string(name), made);
    return made;
}

template <class T, class Build>
std::shared_ptr<T> ArtLibrary::fetch(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                                     std::string_view name, const char* what, Build build) {
    // A hit returns before the descriptions are looked at. On a miss they have to be loaded before
    // build runs, because the build functions read the description tables directly.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    loadDescriptions();
    std::string err;
    std::shared_ptr<T> made = build(std::string(name), err);
    if (!made) {
        // The message appears once per kind and name, though a failing name is built anew at each
        // request.
        Log::errorOnce(std::string("art.") + what + "." + std::string(name),
                       std::string("art: ") + what + " \"" + std::string(name) + "\": " + err);
        return nullptr;
    }
    ++built_;
    cache.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Mesh> ArtLibrary::mesh(std::string_view name) {
    return fetch(meshes_, name, "mesh", [&](const std::string& n, std::string& err) -> std::shared_ptr<Mesh> {
        // Tested before the built-in shapes, so a described mesh replaces a shape of the same
        // name.
        if (meshDesc_.contains(n)) return buildMesh(n, meshDesc_[n], err);
        if (isBuiltinShape(n)) return buildMesh(n, nlohmann::json{{"shape", n}}, err);
        err = "not described in content/art and not a built-in shape";
        return nullptr;
    });
}

std::shared_ptr<Texture> ArtLibrary::texture(std::string_view name) {
    return fetch(textures_, name, "texture", [&](const std::string& n, std::string& err) -> std::shared_ptr<Texture> {
        if (n == "white") return std::make_shared<Texture>(Image(1, 1, Color::white()), n);
        std::string base = n;
        bool pressed = base.ends_with(kPressedSuffix);
        if (pressed) base.resize(base.size() - std::string_view(kPressedSuffix).size());
        if (!textureDesc_.contains(base)) {
            err = "not described in content/art";
            return nullptr;
        }
        // A copy, so that the pressed flag set below does not leak into the description the normal
        // look is built from.
        nlohmann::json d = textureDesc_[base];
        if (pressed) d["pressed"] = true;
        std::shared_ptr<Texture> t = buildTexture(n, d, err);
        // Starting the job here lets a worker paint while the caller goes on; the texture's
        // image() later collects the result.
        if (t && paintAhead_) t->paintAhead();
        return t;
    });
}

// Equal name lists get the same shared MaterialList, so asking again costs one lookup and no new
// list.
std::shared_ptr<const ArtLibrary::MaterialList> ArtLibrary::materialList(const MaterialNames& names) {
    if (auto it = materialLists_.find(names); it != materialLists_.end()) return it->second;
    auto list = std::make_shared<MaterialList>();
    list->names = names;
    for (std::string_view name : names) {
        auto m = material(name);
        // A material that cannot be made is replaced, not left out, so that position i in
        // materials still belongs to name i.
        list->materials.push_back(m ? m : material("Default"));
    }
    // An empty name list still yields one entry, so users can count on a first element.
    if (list->materials.empty()) list->materials.push_back(material("Default"));
    materialLists_.emplace(names, list);
    return list;
}

std::shared_ptr<Material> ArtLibrary::material(std::string_view name) {
    return fetch(materials_, name, "material",
                 [&](const std::string& n, std::string& err) -> std::shared_ptr<Material> {
                     auto m = std::make_shared<Material>(n);
                     // Default works without any content, yet a description of that name takes
                     // precedence and is read like any other.
                     if (n == "Default" && !materialDesc_.contains(n)) return m;
                     if (!materialDesc_.contains(n)) {
                         err = "not described in content/art";
                         return nullptr;
                     }
                     std::string tex;
                     if (!readMaterial(materialDesc_[n], *m, tex, err)) return nullptr;
                     if (!tex.empty()) {
                         m->mainTexture = texture(tex);
                         // A missing texture fails the whole material. In materialList() the
                         // object then gets Default instead of a material without its picture.
                         if (!m->mainTexture) {
                             err = "its texture \"" + tex + "\" cannot be made";
                             return nullptr;
                         }
                     }
                     return m;
                 });
}

std::shared_ptr<Material> ArtLibrary::fontMaterial(const std::shared_ptr<Font>& font) {
    if (!font) return nullptr;
    // The prefix keeps font materials apart from described ones in the shared cache. They are
    // added without fetch(), so built_ does not count them.
    std::string key = "font:" + font->name();
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    auto m = std::make_shared<Material>(key, ShaderKind::Transparent);
    m->mainTexture = font->atlas();
    m->doubleSided = true;
    materials_.emplace(key, m);
    return m;
}

std::shared_ptr<Material> ArtLibrary::imageMaterial(std::string_view textureName) {
    std::string key = "image:" + std::string(textureName);
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    auto tex = texture(textureName);
    // Nothing is cached on failure, and texture() has already logged the reason.
    if (!tex) return nullptr;
    auto m = std::make_shared<Material>(key, ShaderKind::Transparent);
    m->mainTexture = tex;
    m->doubleSided = true;
    materials_.emplace(key, m);
    return m;
}

// Gives up only the library's own references: objects still in use elsewhere live on, and the next
// request for such a name builds a second one. The descriptions stay loaded, so no file is read
// again.
void ArtLibrary::clear() {
    controllers_.clear();
    materialLists_.clear();
    materials_.clear();
    textures_.clear();
    meshes_.clear();
}

int ArtLibrary::sweep() {
    int dropped = 0;
    auto drop = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            // Take a texture held by the cache and by one unused material: its count is 2 until
            // that material is erased, then 1, so both go in the same sweep.
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
    };
    // Lists first (they hold materials), then materials (they hold their textures).
    drop(materialLists_);
    drop(materials_);
    // A button's pressed look is held only while it is pressed, so between
    // presses only the library holds it. It stays while the button's normal
    // look is in use: a scene loaded again shows that button again, and
    // painting the look anew at its next press would cost that frame the
    // heap. The normal looks are held by their materials, so this reads them
    // before textures go.
    auto heldPressedLook = [&](const std::string& name) {
        if (!name.ends_with(kPressedSuffix)) return false;
        // A count above 1 means something besides the cache, such as a material, holds the normal
        // look.
        auto normal = textures_.find(std::string_view(name).substr(0, name.size() - std::strlen(kPressedSuffix)));
        return normal != textures_.end() && normal->second.use_count() > 1;
    };
    // The map is sorted, and a name comes before the same name with a suffix. An unused normal
    // look is therefore already erased when its pressed look is reached, and both go in one pass.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1 && !heldPressedLook(it->first)) {
            it = textures_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    drop(meshes_);
    return dropped;
}

}  // namespace zel
