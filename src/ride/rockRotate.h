// Gives its object a random heading (a multiple of 10 degrees about its own
// vertical axis) when first active, then removes itself.
#pragma once

#include "platform/core/Behaviour.h"

class rockRotate final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<rockRotate>& info);
    void onFirstActive() override;
};
