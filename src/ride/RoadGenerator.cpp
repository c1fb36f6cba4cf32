// Leapfrogging road segment (see the header).
#include "ride/RoadGenerator.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "ride/playerBIKEControl.h"

void RoadGenerator::describe(zel::ClassInfo<RoadGenerator>& info) {
    FIELD(info, RoadGenerator, otherRoadBlock);
    FIELD(info, RoadGenerator, BlockDistance);
    STATE(info, RoadGenerator, justOnce);
    STATIC(info, RoadGenerator, roadBlockCount);
    METHOD(info, RoadGenerator, cancelDestroy);
    METHOD(info, RoadGenerator, SwitchRoadBlocks);
}

std::string RoadGenerator::contentFault() const {
    return otherRoadBlock ? std::string{} : "otherRoadBlock: the segment this one relocates";
}

void RoadGenerator::onEnable() {
    gameEndedSub_ = playerBIKEControl::gameEnded.subscribe([this] { cancelDestroy(); });
}

void RoadGenerator::onDisable() { gameEndedSub_.reset(); }

void RoadGenerator::onTriggerEnter(const zel::Contact& c) {
    if (c.tag().find("Player") == std::string::npos || justOnce) return;
    zel::GameObject* other = otherRoadBlock.get();
    if (!other) {
        zel::Log::errorOnce("RoadGenerator.otherRoadBlock", "RoadGenerator: otherRoadBlock is missing");
        return;
    }
    other->setName("road" + std::to_string(roadBlockCount));
    ++roadBlockCount;
    zel::Vec3 p = other->transform().position();
    other->transform().setPosition({0, 0, p.z + BlockDistance});
    justOnce = true;
    after<&RoadGenerator::SwitchRoadBlocks>(0.5);
}

// The crash cancels a pending re-arm: a segment that relocated in the last half
// second before the crash stays blocked for the rest of the run, as intended.
void RoadGenerator::cancelDestroy() { cancel<&RoadGenerator::SwitchRoadBlocks>(); }

void RoadGenerator::SwitchRoadBlocks() { justOnce = false; }
