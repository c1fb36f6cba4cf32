// Keeps an object at an offset from a target after the frame's moves: the
// traffic benchmark's camera (looking ahead of the player) and its floor.
#pragma once

#include "platform/core/Behaviour.h"

class BenchFollow final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> target;
    zel::Vec3 offset;
    float lookAhead = 0;  // > 0: looks at the point this far in front of the target

    static void describe(zel::ClassInfo<BenchFollow>& info);
    std::string contentFault() const override;
    void onLateFrame() override;
};
