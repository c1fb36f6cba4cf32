// Self-cloning road segment (see the header).
#include "ride/RoadGeneratorNew.h"

#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "ride/playerBIKEControl.h"

// When the player enters its trigger, a segment clones itself in place under a numbered name,
// moves the other segment to z = BlockDistance and schedules its own removal. justOnce blocks
// further entries until SwitchRoadBlocks clears it half a second later, and the gameEnded event
// cancels that pending call. roadBlockCount is static, so the numbering carries on across segments
// and scenes.
void RoadGeneratorNew::describe(zel::ClassInfo<RoadGeneratorNew>& info) {
    FIELD(info, RoadGeneratorNew, otherRoadBlock);
    FIELD(info, RoadGeneratorNew, BlockDistance);
    STATE(info, RoadGeneratorNew, justOnce);
    STATIC(info, RoadGeneratorNew, roadBlockCount);
    METHOD(info, RoadGeneratorNew, cancelDestroy);
    METHOD(info, RoadGeneratorNew, SwitchRoadBlocks);
}

std::string RoadGeneratorNew::contentFault() const {
    return otherRoadBlock ? std::string{} : "otherRoadBlock: the segment this one relocates";
}

void RoadGeneratorNew::onEnable() {
    gameEndedSub_ = playerBIKEControl::gameEnded.subscribe([this] { cancelDestroy(); });
}

void RoadGeneratorNew::onDisable() { gameEndedSub_.reset(); }

void RoadGeneratorNew::onTriggerEnter(const zel::Contact& c) {
    // The tag only has to contain "Player", so longer tags with that word also count.
    if (c.tag().find("Player") == std::string::npos || justOnce) return;
    zel::Log::debug("Moved");
    zel::Transform& t = transform();
    // The copy is made before justOnce is set, so it is not taken from a blocked segment.
    if (zel::GameObject* copy = instantiate(gameObject(), t.position(), t.rotation())) {
        copy->setName("road" + std::to_string(roadBlockCount));
        ++roadBlockCount;
    }
    if (zel::GameObject* other = otherRoadBlock.get()) {
        other->transform().setPosition({0, 0, BlockDistance});
    } else {
        zel::Log::errorOnce("RoadGeneratorNew.otherRoadBlock", "RoadGeneratorNew: otherRoadBlock is missing");
    }
    std::ostringstream text;
    text << "Block Moved Position" << BlockDistance;
    zel::Log::debug(text.str());
    justOnce = true;
    // The delay keeps this segment in place for 20 seconds after the bike has entered it.
    destroy(gameObject(), 20.0);
    after<&RoadGeneratorNew::SwitchRoadBlocks>(0.5);
}

// Cancelled at the crash on purpose: the segment then stays blocked.
void RoadGeneratorNew::cancelDestroy() { cancel<&RoadGeneratorNew::SwitchRoadBlocks>(); }

void RoadGeneratorNew::SwitchRoadBlocks() { justOnce = false; }
