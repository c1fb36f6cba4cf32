// Feeds the bike model's animator every physics step: "Run", the steering value
// as "Turn" and the nitro state as "Booster". Shows the headlight only in the
// night location.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class Animator;
}

class BikeAnimControll final : public zel::Behaviour {
public:
    zel::Ref<zel::Animator> bikeAnimater;
    zel::Ref<zel::GameObject> spotLight;
    float boosterValue = 0.0f;

    static void describe(zel::ClassInfo<BikeAnimControll>& info);
    std::string contentFault() const override;

    void onFirstActive() override;
    void onPhysicsStep() override;
};
