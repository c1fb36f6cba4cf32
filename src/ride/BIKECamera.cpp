// The chase camera: locked to the bike from the current viewpoint, gliding
// forward briefly once the run has ended.
#include "ride/BIKECamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "ride/GamePlayController.h"
#include "ride/RunFigures.h"

// Places the camera object on each late frame from two parallel lists, OffectTypes and
// camRotations, both read at camIndex. While the run lasts and a target exists, the position is
// rebuilt from the target; otherwise the camera glides forward by speed until a delayed
// disableScript zeroes it. ChangeCamera only moves the index, so a new viewpoint shows at the next
// onLateFrame.
void BIKECamera::describe(zel::ClassInfo<BIKECamera>& info) {
    STATIC(info, BIKECamera, Static);
    FIELD(info, BIKECamera, targetTrans);
    FIELD(info, BIKECamera, thisTransform);
    FIELD(info, BIKECamera, OffectTypes);
    FIELD(info, BIKECamera, camRotations);
    FIELD(info, BIKECamera, camIndex);
    STATE(info, BIKECamera, offset);
    STATE(info, BIKECamera, speed);
    STATE(info, BIKECamera, justOnce);
    METHOD(info, BIKECamera, ChangeCamera);
    METHOD(info, BIKECamera, disableScript);
}

std::string BIKECamera::contentFault() const {
    if (OffectTypes.empty() || OffectTypes.size() != camRotations.size())
        return "OffectTypes and camRotations: one viewpoint each, the same non-zero length";
    if (camIndex < 0 || static_cast<std::size_t>(camIndex) >= OffectTypes.size())
        return "camIndex: an index of OffectTypes";
    if (!thisTransform) return "thisTransform: the camera's own object";
    return {};
}

void BIKECamera::onFirstActive() {
    speed = 0.2f;
    Static = this;
}

void BIKECamera::onLateFrame() {
    zel::GameObject* self = thisTransform.get();
    if (!self || camIndex < 0 || static_cast<std::size_t>(camIndex) >= OffectTypes.size() ||
        camRotations.size() != OffectTypes.size()) {
        zel::Log::errorOnce("BIKECamera.setup", "BIKECamera: viewpoints or thisTransform missing");
        return;
    }
    auto i = static_cast<std::size_t>(camIndex);
    offset = OffectTypes[i];
    self->transform().setEulerAngles(camRotations[i]);
    zel::GameObject* target = targetTrans.get();
    if (!GamePlayController::isGameEnded && target) {
        // Locked to the target every frame, without smoothing; the height is the viewpoint's own.
        zel::Vec3 t = target->transform().position();
        self->transform().setPosition({t.x + offset.x, offset.y, t.z + offset.z});
        // Drawn where the bike is drawn (between its physics steps); the view
        // that decides what is seen stays on the stepped pose.
        zel::PhysicsWorld& physics = zel::PhysicsWorld::of(world());
        physics.followDrawn(*self, *target);
        zel::Vec3 drawn = t;
        zel::Quat q;
        physics.drawnPose(*target, drawn, q);
        RunFigures::sampleMotion(drawn.z, t.z, world().clock().frameTime());
        return;
    }
    // Per frame, not per second.
    self->transform().translate(zel::Vec3::forward() * static_cast<double>(speed));
    if (!justOnce) {
        justOnce = true;
        after<&BIKECamera::disableScript>(0.4);
    }
}

void BIKECamera::ChangeCamera() {
    ++camIndex;
    // With three viewpoints, 2 steps to 3 and wraps to 0. Casting the size before subtracting
    // keeps an empty list at -1 instead of a huge unsigned value.
    if (camIndex > static_cast<int>(OffectTypes.size()) - 1) camIndex = 0;
}

void BIKECamera::disableScript() { speed = 0; }
