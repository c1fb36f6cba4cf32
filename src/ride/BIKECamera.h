// The chase camera on the main camera: locked every frame to the bike from one
// of several viewpoints (x and z relative to the bike, an absolute height and a
// fixed rotation); after the crash it glides forward for 0.4 s and stops.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class BIKECamera final : public zel::Behaviour {
public:
    static inline zel::Ref<BIKECamera> Static;

    zel::Ref<zel::GameObject> targetTrans;
    zel::Ref<zel::GameObject> thisTransform;
    std::vector<zel::Vec3> OffectTypes;   // per viewpoint: x, z from the target; y absolute
    std::vector<zel::Vec3> camRotations;  // per viewpoint: Euler degrees
    int camIndex = 0;
    zel::Vec3 offset{};

    static void describe(zel::ClassInfo<BIKECamera>& info);
    std::string contentFault() const override;

    void onFirstActive() override;
    void onLateFrame() override;

    void ChangeCamera();
    void disableScript();

private:
    float speed = 0.2f;  // forward glide per frame after the run ends
    bool justOnce = false;
};
