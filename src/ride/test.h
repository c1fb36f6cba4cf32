// Tilts an object back on the up-arrow key and levels it again (a leftover
// check of the brake pose; nothing receives its "StateChange").
#pragma once

#include "platform/core/Behaviour.h"

class test final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> gb;

    static void describe(zel::ClassInfo<test>& info);

    void onFrame() override;

    void Brake_rotation();
    void normalPosition();
};
