// Follows a target at an offset (see the header).
#include "app/bench/BenchFollow.h"

#include "platform/core/GameObject.h"

using namespace zel;

// Copies the target's position plus an offset in the late frame, and turns towards a point ahead
// only when lookAhead is positive.
void BenchFollow::describe(ClassInfo<BenchFollow>& info) {
    FIELD(info, BenchFollow, target);
    FIELD(info, BenchFollow, offset);
    FIELD(info, BenchFollow, lookAhead);
}

std::string BenchFollow::contentFault() const { return target ? std::string{} : "target set to the object to follow"; }

void BenchFollow::onLateFrame() {
    if (!target) return;
    Vec3 at = target->transform().position();
    Vec3 p = at + offset;
    transform().setPosition(p);
    // Offset {0, 5, -10} with lookAhead 20 gives the direction {0, -5, 30}.
    if (lookAhead > 0) transform().setRotation(Quat::lookRotation(at + Vec3{0, 0, lookAhead} - p));
}
