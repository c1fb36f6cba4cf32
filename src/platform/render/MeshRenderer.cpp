// Mesh renderer: art lookup, material copies and submission.
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/gl/RenderDevice.h"

namespace zel {

// Turns a renderer's mesh and material names into the art library's objects and submits its
// sub-meshes with their materials. The material accessors run resolve() first, which returns at
// once while the names still match and otherwise fetches the mesh or the shared list anew. A
// slot's drawn material is sought in three layers: this renderer's own copy, then a replacement
// from setSharedMaterial(), then the library's list. The const readers cannot resolve, so they
// work with what the last resolve() left.
MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::describe(ClassInfo<MeshRenderer>& info) {
    FIELD(info, MeshRenderer, mesh);
    FIELD(info, MeshRenderer, materials);
    FIELD(info, MeshRenderer, sortingOrder);
}

std::string MeshRenderer::contentFault() const {
    ArtLibrary& art = ArtLibrary::of(world());
    if (!art.hasMesh(mesh))
        return "mesh naming a built-in shape or a mesh of content/art (no \"" + std::string(mesh) + "\")";
    if (materials.empty()) return "materials listing at least one material";
    for (std::string_view m : materials)
        if (!art.hasMaterial(m)) return "materials naming materials of content/art (no \"" + std::string(m) + "\")";
    return {};
}

void MeshRenderer::onWake() { resolve(); }

void MeshRenderer::prepare(RenderDevice* device) {
    resolve();
    if (!device) return;
    if (mesh_) device->prepare(*mesh_);
    for (std::size_t i = 0; i < slotCount(); ++i)
        if (const Material* m = drawnMaterial(i); m && m->mainTexture) device->prepare(*m->mainTexture);
}

bool MeshRenderer::meshResolved() const {
    // With no mesh found, the name that failed is compared instead, so a missing mesh is not
    // looked up again at every call.
    return std::string_view(mesh) == (mesh_ ? std::string_view(mesh_->name()) : std::string_view(missingMesh_));
}

// Compares names only (no copy is kept): a renderer copied from a template takes
// the library's mesh and shared list, and allocates nothing of its own.
void MeshRenderer::resolve() {
    // resolved_ is tested first because list_ is null until the first resolve().
    if (resolved_ && (customMesh_ || meshResolved()) && list_->names == materials) return;
    ArtLibrary& art = ArtLibrary::of(world());
    if (!customMesh_ && (!resolved_ || !meshResolved())) {
        mesh_ = art.mesh(mesh);
        if (!mesh_) missingMesh_.assign(mesh.data(), mesh.size());
    }
    if (!resolved_ || list_->names != materials) {
        list_ = art.materialList(materials);
        // Replacements and copies were made for the old list's slots.
        replaced_.clear();
        own_.clear();
    }
    resolved_ = true;
}

std::size_t MeshRenderer::slotCount() const { return std::max(list_->materials.size(), replaced_.size()); }

Material* MeshRenderer::sharedAt(std::size_t i) const {
    if (i < replaced_.size() && replaced_[i]) return replaced_[i].get();
    // Slots past the list hold a replacement, so any i below slotCount() that gets here is inside
    // the list.
    return list_->materials[i].get();
}

std::size_t MeshRenderer::materialCount() {
    resolve();
    return slotCount();
}

Material& MeshRenderer::material(std::size_t i) {
    resolve();
    const std::size_t n = slotCount();
    // An index past the end gets the last slot's copy.
    if (i >= n) i = n - 1;
    if (own_.size() < n) own_.resize(n);
    if (!own_[i]) own_[i] = std::make_unique<Material>(*sharedAt(i));
    return *own_[i];
}

Material* MeshRenderer::sharedMaterial(std::size_t i) {
    resolve();
    return i < slotCount() ? sharedAt(i) : nullptr;
}

void MeshRenderer::setSharedMaterial(std::size_t i, std::shared_ptr<Material> m) {
    resolve();
    if (!m) return;
    // Slots added beyond the list all take this material.
    if (i >= slotCount()) {
        // Slots inside the list stay null and still read it. With 2 listed and i = 4, slots 2, 3
        // and 4 take m and slotCount() becomes 5.
        replaced_.resize(slotCount());
        replaced_.resize(i + 1, m);
    } else if (i >= replaced_.size()) {
        replaced_.resize(i + 1);
    }
    replaced_[i] = std::move(m);
    // A copy left here would still be drawn in place of the new material.
    if (i < own_.size()) own_[i].reset();
}

const Material* MeshRenderer::drawnMaterial(std::size_t i) {
    resolve();
    return drawnResolved(i);
}

const Material* MeshRenderer::drawnResolved(std::size_t i) const {
    // tweenColor() can come here before the first resolve(); it then answers white.
    if (!list_) return nullptr;
    const std::size_t n = slotCount();
    if (i >= n) i = n - 1;
    return i < own_.size() && own_[i] ? own_[i].get() : sharedAt(i);
}

Color MeshRenderer::tweenColor() const {
    const Material* m = drawnResolved(0);
    return m ? m->color : Color::white();
}

void MeshRenderer::setTweenColor(const Color& c) {
    resolve();
    // Writing through material() changes this renderer's copies, so others sharing the material
    // keep their colour.
    material(0).color = c;
    for (std::size_t i = 1; i < slotCount(); ++i) material(i).color.a = c.a;
}

const std::shared_ptr<Mesh>& MeshRenderer::meshData() {
    resolve();
    return mesh_;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    customMesh_ = mesh_ != nullptr;
    // Makes the next resolve() look up the named mesh again.
    if (!customMesh_) resolved_ = false;
}

// RenderModule::gather() skips an empty box, so it does not submit a renderer whose mesh is still
// null.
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
