// Keeps the sky dome over its target in x and z at a fixed height, after every
// frame, until the run ends.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class skyFollow final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> targetTrans;
    zel::Vec3 offset{};  // x and z from the target; y the fixed height
    zel::Ref<zel::GameObject> thisTransform;

    static void describe(zel::ClassInfo<skyFollow>& info);

    void onFirstActive() override;
    void onLateFrame() override;
};
