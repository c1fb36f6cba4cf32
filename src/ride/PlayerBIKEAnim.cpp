// The rider's lean on the steering keys (animation only).
#include "ride/PlayerBIKEAnim.h"

#include <string>

#include "menus/MoreSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/anim/Animator.h"

// Caches the animator and steer keys once, then each frame turns transitions and key presses into
// the animator's bools. DriveLoop goes true on the way back from a lean and false when
// strafePlayer starts one.
void PlayerBIKEAnim::describe(zel::ClassInfo<PlayerBIKEAnim>& info) { STATE(info, PlayerBIKEAnim, playerMechAnim); }

void PlayerBIKEAnim::onFirstActive() {
    playerMechAnim = get<zel::Animator>();
    // Copied once, so keys rebound while this rider lives are not picked up.
    const MoreSettings::RunKeys keys = MoreSettings::runKeys();
    leftKeys_ = keys[static_cast<std::size_t>(MoreSettings::RunAction::SteerLeft)];
    rightKeys_ = keys[static_cast<std::size_t>(MoreSettings::RunAction::SteerRight)];
}

namespace {
bool anyDown(const zel::Input& in, const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
        if (in.keyWentDown(k)) return true;
    return false;
}
}  // namespace

void PlayerBIKEAnim::onFrame() {
    zel::Animator* anim = playerMechAnim.get();
    if (!anim) {
        zel::Log::errorOnce("PlayerBIKEAnim.animator", "PlayerBIKEAnim: no animator on the rider");
        return;
    }
    std::string t = anim->currentTransition(0);
    // Runs before the key test, so a press during the way back sets DriveLoop false again and the
    // new lean wins.
    if (t == "Base.drive-right -> Base.drive-loop" || t == "Base.drive-left -> Base.drive-loop")
        anim->setBool("DriveLoop", true);
    zel::Input& in = zel::Input::of(world());
    // Right is tested first: with both sides pressed in one frame, the rider leans right.
    if (anyDown(in, rightKeys_)) strafePlayer(StrafeDirection::Strafe_Right);
    else if (anyDown(in, leftKeys_)) strafePlayer(StrafeDirection::Strafe_Left);
}

void PlayerBIKEAnim::strafePlayer(StrafeDirection direction) {
    zel::Animator* anim = playerMechAnim.get();
    // Public, so it can be called without onFrame's check.
    if (!anim) return;
    anim->setBool("DriveLoop", false);
    anim->setBool(direction == StrafeDirection::Strafe_Right ? "DriveRight" : "DriveLeft", true);
}
