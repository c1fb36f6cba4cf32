// Leans the rider on the player's steer keys (animation only; steering comes
// from the run screen), and marks the way back to the drive loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace zel {
class Animator;
}

class PlayerBIKEAnim final : public zel::Behaviour {
public:
    enum class StrafeDirection : std::int32_t {
        Strafe_Left = 0,
        Strafe_Right = 1,
    };

    static void describe(zel::ClassInfo<PlayerBIKEAnim>& info);

    void onFirstActive() override;
    void onFrame() override;

    void strafePlayer(StrafeDirection direction);

private:
    zel::Ref<zel::Animator> playerMechAnim;
    std::vector<std::string> leftKeys_, rightKeys_;  // read when it first runs
};
