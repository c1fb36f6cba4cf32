// A road segment that clones itself where it stands when the bike enters its
// trigger volume, moves the other segment to the absolute z BlockDistance, and
// removes itself 20 s later.
// Driven by the engine's trigger reports; the bike's gameEnded cancels the re-arm.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class RoadGeneratorNew final : public zel::Behaviour {
public:
    static inline int roadBlockCount = 1;  // names the copies; never reset

    zel::Ref<zel::GameObject> otherRoadBlock;
    float BlockDistance = 0.0f;  // the absolute z the other segment moves to
    bool justOnce = false;

    static void describe(zel::ClassInfo<RoadGeneratorNew>& info);
    std::string contentFault() const override;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(const zel::Contact& c) override;

    void cancelDestroy();
    void SwitchRoadBlocks();

private:
    zel::Subscription gameEndedSub_;
};
