// A car of the traffic benchmark: a kinematic box moved by position along +z
// at its own speed; once it is 30 behind the player it jumps ahead of it into
// a random lane.
#pragma once

#include "platform/core/Behaviour.h"

class BenchCar final : public zel::Behaviour {
public:
    float speed = 10;  // set from a random draw by the driver

    static void describe(zel::ClassInfo<BenchCar>& info);
    void onPhysicsStep() override;
};
