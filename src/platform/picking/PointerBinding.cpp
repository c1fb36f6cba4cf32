// Pointer bindings: a ray through the highest camera that draws the object.
#include "platform/picking/PointerBinding.h"

#include <vector>

#include "platform/core/BehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/picking/Picking.h"
#include "platform/render/Camera.h"

namespace zel {

void PointerBinding::describe(ClassInfo<PointerBinding>& info) {
    FIELD(info, PointerBinding, onPointerDown);
    FIELD(info, PointerBinding, onPointerUp);
    FIELD(info, PointerBinding, range);
}

bool PointerBinding::hitAt(double x, double y) {
    // The highest camera that draws this object's layer decides, like a finger would.
    std::vector<Camera*> cams = Camera::allEnabled(world());
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        if (!(*it)->seesLayer(gameObject().layer())) continue;
        GameObject* hit = pickAt(world(), **it, x, y, range);
        return hit == &gameObject();
    }
    return false;
}

void PointerBinding::onFrame() {
    Input& in = Input::of(world());
    if (!in.pointerWentDown() && !in.pointerWentUp()) return;
    Vec2 p = in.pointerPosition();
    if (!hitAt(p.x, p.y)) return;
    if (in.pointerWentDown()) onPointerDown.fire();
    if (in.pointerWentUp()) onPointerUp.fire();
}

void registerPickingBehaviours() { BehaviourRegistry::add<PointerBinding>("PointerBinding"); }

}  // namespace zel
