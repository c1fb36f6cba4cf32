// Texture scrolling on one material.
#include "ride/scrollUv.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/art/ArtLibrary.h"

// Adds rate times frame time to a running offset and writes it to one material after each frame. A
// named material is looked up once at first activation; otherwise the renderer's first material is
// fetched every frame.
void scrollUv::describe(zel::ClassInfo<scrollUv>& info) {
    FIELD(info, scrollUv, uvAnimationRate);
    FIELD(info, scrollUv, textureName);
    FIELD(info, scrollUv, mat);
    STATE(info, scrollUv, uvOffset);
}

std::string scrollUv::contentFault() const {
    if (mat.empty() && !get<zel::MeshRenderer>()) return "mat: a material name, or a MeshRenderer on the object";
    return {};
}

void scrollUv::onFirstActive() {
    if (!mat.empty()) shared_ = zel::ArtLibrary::of(world()).material(mat);
}

void scrollUv::onLateFrame() {
    zel::Material* m = shared_.get();
    // The fallback applies only when no name was given; a named material that was not found
    // reports an error instead.
    if (!m && mat.empty())
        if (auto* r = get<zel::MeshRenderer>()) m = &r->material(0);  // this object's own copy
    if (!m) {
        zel::Log::errorOnce("scrollUv.material", "scrollUv: no material to scroll");
        return;
    }
    double dt = world().clock().frameTime();
    // At a rate of 1, a 0.02 s frame adds 0.02, so scrolling speed does not depend on frame rate.
    uvOffset.x += static_cast<float>(uvAnimationRate.x * dt);
    uvOffset.y += static_cast<float>(uvAnimationRate.y * dt);
    m->setTextureOffset(textureName, {uvOffset.x, uvOffset.y});
}
