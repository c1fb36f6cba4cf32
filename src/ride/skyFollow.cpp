// The sky dome keeps over its target until the run ends.
#include "ride/skyFollow.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "ride/GamePlayController.h"

void skyFollow::describe(zel::ClassInfo<skyFollow>& info) {
    FIELD(info, skyFollow, targetTrans);
    FIELD(info, skyFollow, offset);
    STATE(info, skyFollow, thisTransform);
}

void skyFollow::onFirstActive() { thisTransform = &gameObject(); }

void skyFollow::onLateFrame() {
    zel::GameObject* target = targetTrans.get();
    zel::GameObject* self = thisTransform.get();
    if (GamePlayController::isGameEnded || !target || !self) return;
    zel::Vec3 t = target->transform().position();
    // The height is fixed: the dome does not bob with its target.
    self->transform().setPosition({t.x + offset.x, offset.y, t.z + offset.z});
    zel::PhysicsWorld::of(world()).followDrawn(*self, *target);  // drawn over the target as drawn
}
