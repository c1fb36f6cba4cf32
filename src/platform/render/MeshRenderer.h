// Draws a mesh with one material per sub-mesh (the last material serves any
// sub-mesh beyond the list). Mesh and materials are named in content
// (content/art/*.json) or built in ("box", "Default").
//
// Sharing: sharedMaterial(i) is the material named in content, shared by every
// renderer naming it; material(i) is this renderer's own copy, made from the
// shared one on first access and drawn from then on. Changing a shared
// material changes every renderer that has no copy of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/Drawable.h"
#include "platform/tween/ColorTarget.h"

namespace zel {

class Material;
class Mesh;

class MeshRenderer final : public Drawable, public ColorTarget {
public:
    // Pooled: copied with every copy of a template.
    PooledString mesh = "box";
    ArtLibrary::MaterialNames materials{"Default"};

    MeshRenderer();
    ~MeshRenderer() override;
    static void describe(ClassInfo<MeshRenderer>& info);
    std::string contentFault() const override;
    void onWake() override;

    Aabb drawBounds() const override;
    void submit(DrawSink& sink) override;
    void prepare(RenderDevice* device) override;

    std::size_t materialCount();
    Material& material(std::size_t i = 0);
    Material* sharedMaterial(std::size_t i = 0);
    bool hasOwnMaterial(std::size_t i) const { return i < own_.size() && own_[i] != nullptr; }
    // Puts a shared material in slot i, dropping this renderer's copy of it.
    void setSharedMaterial(std::size_t i, std::shared_ptr<Material> m);
    // The material slot i is drawn with (the copy if there is one).
    const Material* drawnMaterial(std::size_t i);

    // Colour tweens: slot 0 takes the colour, the other slots its alpha (so a
    // fade covers every part), each on this renderer's own copies.
    Color tweenColor() const override;
    void setTweenColor(const Color& c) override;

    const std::shared_ptr<Mesh>& meshData();
    void setMesh(std::shared_ptr<Mesh> m);

private:
    void resolve();
    bool meshResolved() const;
    // drawnMaterial once resolve() has run (submit resolves once for every sub-mesh).
    const Material* drawnResolved(std::size_t i) const;
    std::shared_ptr<Mesh> mesh_;
    std::size_t slotCount() const;
    Material* sharedAt(std::size_t i) const;
    // The shared materials with the names they were resolved from (the art
    // library's list for these names), the slots replaced since
    // (setSharedMaterial; null: not replaced) and this renderer's copies, the
    // last two sized at first use. Pooled, as renderers come and go.
    std::shared_ptr<const ArtLibrary::MaterialList> list_;
    PooledList<std::shared_ptr<Material>> replaced_;
    PooledList<std::unique_ptr<Material>> own_;
    std::string missingMesh_;  // a mesh name that did not resolve
    bool resolved_ = false;
    bool customMesh_ = false;
    std::uint64_t resolvedBuild_ = 0;  // the frame build submit last resolved in
};

}  // namespace zel
