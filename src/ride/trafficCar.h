// A traffic vehicle: drives straight along its own forward axis by position
// every physics step (unless traffic is stopped), spins its wheels, removes
// itself when it runs into another vehicle, and once it has fallen behind the
// bike and out of view. The bike's crash stops it through the "StopCar" message.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

class trafficCar final : public zel::Behaviour {
public:
    float speed = 0.0f;                                    // units per second along its own forward axis
    zel::PooledList<zel::Ref<zel::GameObject>> wheelObjs;  // copied with every car
    float wheelTurnSpeed = 0.0f;                           // the wheels turn by twice this, degrees per second

    static void describe(zel::ClassInfo<trafficCar>& info);

    void onFirstActive() override;
    void onPhysicsStep() override;
    void onContact(const zel::Contact& c) override;
    void onLeftView() override;

    void StopCar();

private:
    zel::Ref<zel::GameObject> thisTrans;
};
