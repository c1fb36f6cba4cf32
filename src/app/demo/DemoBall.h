// Demo scene: a ball that rises, blinks on a routine and removes itself after
// its lifetime.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"

class DemoBall final : public zel::Behaviour {
public:
    float speed = 1.0f;
    float lifetime = 2.0f;
    float blinkEvery = 0.25f;

    static inline int removedCount = 0;

    static void describe(zel::ClassInfo<DemoBall>& info);
    void onEnable() override;
    void onFrame() override;
    void onDestroy() override;

private:
    zel::Routine blink(float every);
    int blinks = 0;
    double height = 0;
};
