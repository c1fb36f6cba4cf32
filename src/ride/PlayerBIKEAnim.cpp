// The rider's lean on the steering keys (animation only).
#include "ride/PlayerBIKEAnim.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/anim/Animator.h"

// Finds the rider's animator once, then turns key presses into animator flags on each frame. A
// press goes through strafePlayer, which clears DriveLoop and sets the flag for one side; onFrame
// sets DriveLoop again when the animator reports a transition from a lean to the drive loop.
void PlayerBIKEAnim::describe(zel::ClassInfo<PlayerBIKEAnim>& info) { STATE(info, PlayerBIKEAnim, playerMechAnim); }

void PlayerBIKEAnim::onFirstActive() { playerMechAnim = get<zel::Animator>(); }

void PlayerBIKEAnim::onFrame() {
    zel::Animator* anim = playerMechAnim.get();
    if (!anim) {
        zel::Log::errorOnce("PlayerBIKEAnim.animator", "PlayerBIKEAnim: no animator on the rider");
        return;
    }
    std::string t = anim->currentTransition(0);
    // These strings must match the animator's state names exactly, or DriveLoop stays cleared
    // after a lean.
    if (t == "Base.drive-right -> Base.drive-loop" || t == "Base.drive-left -> Base.drive-loop")
        anim->setBool("DriveLoop", true);
    zel::Input& in = zel::Input::of(world());
    // Right is tested first, so it wins when both sides go down in one frame.
    if (in.keyWentDown("D") || in.keyWentDown("Right")) strafePlayer(StrafeDirection::Strafe_Right);
    else if (in.keyWentDown("A") || in.keyWentDown("Left")) strafePlayer(StrafeDirection::Strafe_Left);
}

void PlayerBIKEAnim::strafePlayer(StrafeDirection direction) {
    zel::Animator* anim = playerMechAnim.get();
    if (!anim) return;
    anim->setBool("DriveLoop", false);
    anim->setBool(direction == StrafeDirection::Strafe_Right ? "DriveRight" : "DriveLeft", true);
}
