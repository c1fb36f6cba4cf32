// Keeps at most one heavy vehicle on the road: a heavy vehicle spawned while
// another is on the road removes itself at once.
#pragma once

#include "platform/core/Behaviour.h"

class JustOneHeavyVechileOnScene final : public zel::Behaviour {
public:
    static inline bool isHeavyVechileOnScene = false;

    static void describe(zel::ClassInfo<JustOneHeavyVechileOnScene>& info);

    void onFirstActive() override;
    void onLeftView() override;
};
