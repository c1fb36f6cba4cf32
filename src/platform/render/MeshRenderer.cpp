// Mesh renderer: art lookup, material copies and submission.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/gl/RenderDevice.h"

namespace zel {

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::describe(ClassInfo<MeshRenderer>& info) {
    FIELD(info, MeshRenderer, mesh);
    FIELD(info, MeshRenderer, materials);
    FIELD(info, MeshRenderer, sortingOrder);
}

std::string MeshRenderer::contentFault() const {
    ArtLibrary& art = ArtLibrary::of(world());
    if (!art.hasMesh(mesh)) return "mesh naming a built-in shape or a mesh of content/art (no \"" + mesh + "\")";
    if (materials.empty()) return "materials listing at least one material";
    for (const std::string& m : materials)
        if (!art.hasMaterial(m)) return "materials naming materials of content/art (no \"" + m + "\")";
    return {};
}

void MeshRenderer::onWake() { resolve(); }

void MeshRenderer::prepare(RenderDevice* device) {
    resolve();
    if (!device) return;
    if (mesh_) device->prepare(*mesh_);
    for (std::size_t i = 0; i < shared_.size(); ++i)
        if (const Material* m = drawnMaterial(i); m && m->mainTexture) device->prepare(*m->mainTexture);
}

void MeshRenderer::resolve() {
    if (resolved_ && (customMesh_ || resolvedMesh_ == mesh) && resolvedMaterials_ == materials) return;
    ArtLibrary& art = ArtLibrary::of(world());
    if (!customMesh_ && (!resolved_ || resolvedMesh_ != mesh)) {
        mesh_ = art.mesh(mesh);
        resolvedMesh_ = mesh;
    }
    if (!resolved_ || resolvedMaterials_ != materials) {
        shared_.clear();
        own_.clear();
        for (const std::string& name : materials) {
            auto m = art.material(name);
            shared_.push_back(m ? m : art.material("Default"));
        }
        if (shared_.empty()) shared_.push_back(art.material("Default"));
        own_.resize(shared_.size());
        resolvedMaterials_ = materials;
    }
    resolved_ = true;
}

std::size_t MeshRenderer::materialCount() {
    resolve();
    return shared_.size();
}

Material& MeshRenderer::material(std::size_t i) {
    resolve();
    if (i >= shared_.size()) i = shared_.size() - 1;
    if (!own_[i]) own_[i] = std::make_unique<Material>(*shared_[i]);
    return *own_[i];
}

Material* MeshRenderer::sharedMaterial(std::size_t i) {
    resolve();
    return i < shared_.size() ? shared_[i].get() : nullptr;
}

void MeshRenderer::setSharedMaterial(std::size_t i, std::shared_ptr<Material> m) {
    resolve();
    if (!m) return;
    if (i >= shared_.size()) {
        shared_.resize(i + 1, m);
        own_.resize(i + 1);
    }
    shared_[i] = std::move(m);
    own_[i].reset();
}

const Material* MeshRenderer::drawnMaterial(std::size_t i) {
    resolve();
    return drawnResolved(i);
}

const Material* MeshRenderer::drawnResolved(std::size_t i) const {
    if (shared_.empty()) return nullptr;
    if (i >= shared_.size()) i = shared_.size() - 1;
    return own_[i] ? own_[i].get() : shared_[i].get();
}

Color MeshRenderer::tweenColor() const {
    if (shared_.empty()) return Color::white();
    return own_[0] ? own_[0]->color : shared_[0]->color;
}

void MeshRenderer::setTweenColor(const Color& c) {
    resolve();
    material(0).color = c;
    for (std::size_t i = 1; i < shared_.size(); ++i) material(i).color.a = c.a;
}

const std::shared_ptr<Mesh>& MeshRenderer::meshData() {
    resolve();
    return mesh_;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    customMesh_ = mesh_ != nullptr;
    if (!customMesh_) resolved_ = false;
}

Aabb MeshRenderer::drawBounds() const { return mesh_ ? mesh_->bounds() : Aabb{}; }

void MeshRenderer::submit(DrawSink& sink) {
    // Names are compared once a frame, not once a view (nothing runs between views).
    if (sink.build() != resolvedBuild_) {
        resolve();
        resolvedBuild_ = sink.build();
    }
    if (!mesh_) return;
    Mat4 world = sink.placement(transform());
    for (std::size_t i = 0; i < mesh_->subMeshCount(); ++i)
        if (const Material* m = drawnResolved(i)) sink.mesh(*mesh_, i, *m, world);
}

}  // namespace zel
