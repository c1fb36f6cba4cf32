// A road trigger of the traffic benchmark: the player entering it counts a
// hit, and the gate moves 600 further down the road.
#pragma once

#include "platform/core/Behaviour.h"

class BenchGate final : public zel::Behaviour {
public:
    float moveBy = 600;

    static void describe(zel::ClassInfo<BenchGate>& info);
    void onTriggerEnter(const zel::Contact& other) override;
};
