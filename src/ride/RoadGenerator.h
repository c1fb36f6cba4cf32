// A road segment that leapfrogs: when the bike enters its trigger volume it
// moves the other segment BlockDistance further along z (re-centred on x = 0,
// y = 0), then stays blocked for half a second.
// Driven by the engine's trigger reports; the bike's gameEnded cancels the re-arm.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class RoadGenerator final : public zel::Behaviour {
public:
    static inline int roadBlockCount = 1;  // names relocated segments; never reset

    zel::Ref<zel::GameObject> otherRoadBlock;
    float BlockDistance = 0.0f;  // how far ahead the other segment jumps
    bool justOnce = false;       // blocked for 0.5 s after a relocation

    static void describe(zel::ClassInfo<RoadGenerator>& info);
    std::string contentFault() const override;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(const zel::Contact& c) override;

    void cancelDestroy();
    void SwitchRoadBlocks();

private:
    zel::Subscription gameEndedSub_;
};
