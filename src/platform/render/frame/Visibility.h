// Visibility, on the CPU, once per frame after onLateFrame (a WorldModule): an
// object is seen when any enabled renderer on it or below it meets the frustum
// of an enabled camera whose culling mask includes the renderer's layer. On the
// frame an object passes from seen to unseen its behaviours get onLeftView; an
// object never seen gets none, and deactivating or removing it sends none. Only
// bounds and frustums are used, so a run with or without a window is the same.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldModule.h"
#include "platform/render/Renderer.h"

namespace zel {

class Camera;

// Six inward planes (n·p + d >= 0 inside), in coordinates relative to the
// camera's position so far-away worlds keep their precision.
struct Frustum {
    Vec3 normal[6];
    Vec3 absNormal[6];  // |normal|, per axis (made by of)
    double d[6]{};
    Vec3 origin;  // the camera position the planes are relative to
    static Frustum of(const Camera& camera);
    bool intersects(const Bounds& worldBox) const;
};

class Visibility final : public WorldModule {
public:
    // The world's visibility (installEngineModules installs it).
    static Visibility& of(World& world);
    void afterLateFrame(World& world) override;
    void objectRemoved(GameObject& obj) override { forget(obj); }
    void objectDeactivated(GameObject& obj) override { forget(obj); }

    // Seen in the last pass (tests and debug views).
    bool seen(const GameObject& obj) const;

private:
    struct Entry {
        std::uint64_t key;  // handle index and generation: a stable order for the callbacks
        Ref<GameObject> object;
        bool operator<(const Entry& o) const { return key < o.key; }
    };
    void forget(GameObject& obj);
    void markSeen(GameObject& obj);

    std::vector<Camera*> cameras_;
    std::vector<Frustum> frustums_;
    std::vector<Entry> seen_;  // sorted by index: seen in the last pass
    std::vector<Entry> now_;
    std::vector<Entry> fresh_;  // seen in this pass and not in the last
    std::vector<Entry> left_;
    // Numbers the passes (from 1; 64 bits never wrap); an object keeps the
    // number of the last one that saw it (GameObject::seenPass_), so the last
    // pass's objects are those with pass_ - 1, and forget() sets it to 0.
    std::uint64_t pass_ = 0;
};

}  // namespace zel
