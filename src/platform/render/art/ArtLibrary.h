// The game's art by name: meshes, textures, materials and animator controllers
// described in content/art/*.json ({"meshes": {...}, "textures": {...},
// "materials": {...}, "animators": {...}}),
// built on first use and cached. The built-in shapes ("box", "sphere", ...),
// the "white" texture and the "Default" material need no description.
//
// Each World has its own, as a module (installEngineModules installs it; it
// drives no frame point). The render module uses that same library: it sweeps
// the cache when a scene has loaded (art nothing live still holds is dropped)
// and then builds everything the new scene names, so the first frame of a
// scene never waits on a build.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/BlockPool.h"
#include "platform/core/WorldModule.h"

namespace zel {

class Mesh;
class Texture;
class Material;
class Font;
struct AnimatorController;
class World;

class ArtLibrary final : public WorldModule {
public:
    ArtLibrary() = default;
    explicit ArtLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}
    ~ArtLibrary() override;
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // The library of a world's renderers and of its render module.
    static ArtLibrary& of(World& world);

    // Reads every content/art/*.json once; later calls do nothing. Faults are
    // logged, one line each, and leave the other descriptions usable.
    void loadDescriptions();
    // Adds descriptions from a document (tests, tools); false on a clash or a bad shape.
    bool addDescriptions(nlohmann::json doc, const std::string& file, std::string& err);

    bool hasMesh(std::string_view name);
    bool hasTexture(std::string_view name);
    bool hasMaterial(std::string_view name);
    // An animator controller's description ("animators" section), or null.
    const nlohmann::json* animator(std::string_view name);
    // That controller read once and shared by every animator playing it (a
    // spawned object's animator then reads no JSON). Null with err when there is
    // no such controller or it does not read.
    std::shared_ptr<const AnimatorController> animatorController(std::string_view name, std::string& err);

    // Null (and one logged error per name) for an unknown or broken one.
    std::shared_ptr<Mesh> mesh(std::string_view name);
    std::shared_ptr<Texture> texture(std::string_view name);
    std::shared_ptr<Material> material(std::string_view name);
    // A renderer's materials by name, resolved once and shared by every
    // renderer naming the same list: a copied template resolves no list of its own.
    // A renderer's list of material names (pooled: every copied renderer has one).
    using MaterialNames = PooledList<PooledString>;
    struct MaterialList {
        MaterialNames names;
        std::vector<std::shared_ptr<Material>> materials;  // "Default" for a name that does not resolve; never empty
    };
    std::shared_ptr<const MaterialList> materialList(const MaterialNames& names);
    // The shared material of every text in this face: transparent, its atlas, both sides.
    std::shared_ptr<Material> fontMaterial(const std::shared_ptr<Font>& font);
    // The shared material of every filled image of a texture: transparent, both sides.
    std::shared_ptr<Material> imageMaterial(std::string_view textureName);

    // On: every texture built from now on starts painting on the workers at
    // once (a render device that draws will upload it soon), so the painting
    // overlaps the rest of a scene's load. Off (headless): painted when asked.
    void setPaintAhead(bool on) { paintAhead_ = on; }

    // Drops cached art that only the library holds. Returns how many went.
    int sweep();
    // Drops every cached piece (descriptions stay).
    void clear();
    int built() const { return built_; }  // builds so far (cache misses)
    std::size_t cached() const { return meshes_.size() + textures_.size() + materials_.size(); }

private:
    template <class T, class Build>
    std::shared_ptr<T> fetch(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache, std::string_view name,
                             const char* what, Build build);

    std::string contentDir_;
    bool loaded_ = false;
    nlohmann::json meshDesc_ = nlohmann::json::object();
    nlohmann::json textureDesc_ = nlohmann::json::object();
    nlohmann::json materialDesc_ = nlohmann::json::object();
    nlohmann::json animatorDesc_ = nlohmann::json::object();
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<MaterialNames, std::shared_ptr<const MaterialList>, std::less<>> materialLists_;
    // Kept through a sweep: they are small and a template spawned later plays them again.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    int built_ = 0;
    bool paintAhead_ = false;
};

}  // namespace zel
