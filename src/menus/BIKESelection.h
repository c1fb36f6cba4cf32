// The bike garage. Here: the index of the chosen bike, which the run uses to
// create the player's bike and to scale bike-dependent values. It is 0 when
// the process starts and is kept across scene loads.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

class BIKESelection final : public zel::Behaviour {
public:
    static inline std::int32_t BIKEIndex = 0;

    static void describe(zel::ClassInfo<BIKESelection>& info);
};
