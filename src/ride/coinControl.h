// A coin on the road: waits in its box trigger, flies into the bike once the
// bike has touched it (a fixed distance per frame), adds a little nitro and
// chimes on arrival. While the magnet is on its trigger is enlarged. Every coin
// removes itself when the run ends.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace zel {
class BoxCollider;
}

class coinControl final : public zel::Behaviour {
public:
    static inline bool isONMagetPower = false;

    zel::Ref<zel::BoxCollider> box;  // its own trigger, taken when enabled
    bool moveToPlayer = false;       // set by the bike at the touch

    static void describe(zel::ClassInfo<coinControl>& info);

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void onMagenetPower();
    void offMagenetPower();
    void resetSize();
    void onGameEnd();

private:
    zel::Vec3 originalScale{};
    zel::Ref<zel::GameObject> thisTrans;
    zel::Subscription magnetOnSub_;
    zel::Subscription magnetOffSub_;
    zel::Subscription gameEndedSub_;
};
