// A coin of the traffic benchmark: spins every frame; the player entering it
// counts it, and it removes itself.
#pragma once

#include "platform/core/Behaviour.h"

class BenchCoin final : public zel::Behaviour {
public:
    float spinSpeed = 180;  // degrees a second about y

    static void describe(zel::ClassInfo<BenchCoin>& info);
    void onFrame() override;
    void onTriggerEnter(const zel::Contact& other) override;
};
