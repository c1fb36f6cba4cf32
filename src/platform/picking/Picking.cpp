// Picking through cameras, on the physics world's ray casts.
#include "platform/picking/Picking.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace zel {

// Pixels and objects are linked both ways through a camera: a pixel becomes a ray for the physics
// world, and a collider's centre is projected back to a pixel without testing whether something
// hides it.
std::optional<RaycastHit> raycastFromCamera(const PhysicsWorld& physics, const Camera& camera, double x, double y,
                                            double range) {
    return physics.raycast(camera.screenPointToRay(x, y), range, camera.cullingMask);
}

GameObject* pickAt(World& world, Camera& camera, double x, double y, double range) {
    auto hit = raycastFromCamera(PhysicsWorld::of(world), camera, x, y, range);
    return hit ? hit->gameObject : nullptr;
}

bool screenPointOf(World& world, GameObject& obj, double& x, double& y) {
    // Kept between calls: the run screen asks every frame, and this allocates nothing.
    static thread_local std::vector<Camera*> cameras;
    Camera::allEnabled(world, cameras);
    Camera* cam = nullptr;
    // Walked from the back so the highest camera drawing the layer wins, as in
    // PointerBinding::hitAt.
    for (auto it = cameras.rbegin(); it != cameras.rend() && !cam; ++it)
        if ((*it)->seesLayer(obj.layer())) cam = *it;
    if (!cam) return false;
    const BoxCollider* c = obj.get<BoxCollider>();
    Vec3 p = cam->worldToScreenPoint(c ? c->worldCenter() : obj.transform().position());
    ViewRect r = cam->pixelRect();
    // The far edges count as inside: with r.x 0 and r.width 800, p.x 800 passes and 801 fails. On
    // failure x and y stay untouched.
    if (p.z < cam->nearClip || p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height) return false;
    x = p.x;
    y = p.y;
    return true;
}

}  // namespace zel
