// The replay badge.
#include "run_ui/ReplayBadge.h"

#include "platform/core/GameObject.h"
#include "platform/render/text/Text3D.h"
#include "ride/RunFigures.h"
#include "ride/RunReplay.h"

// Copies the replay's state into statics for scripts, then brings the badge object and its text in
// line with it, every frame.
void ReplayBadge::describe(zel::ClassInfo<ReplayBadge>& info) {
    FIELD(info, ReplayBadge, badge);
    FIELD(info, ReplayBadge, badgeText);
    STATIC(info, ReplayBadge, replaying);
    STATIC(info, ReplayBadge, recordedCrashFrame);
    STATIC(info, ReplayBadge, replayedCrashFrame);
}

void ReplayBadge::onFrame() {
    replaying = RunReplay::playing;
    // Not updated once the replay stops, so the last value stays readable until ReplayButton
    // resets it to -1.
    if (replaying) replayedCrashFrame = static_cast<int>(RunFigures::crashRunFrame());
    // Switches the object only when its state differs.
    if (zel::GameObject* b = badge.get(); b && b->activeSelf() != replaying) b->setActive(replaying);
    if (zel::Text3D* t = badgeText.get()) t->text = RunReplay::inSlowMotion() ? "SLOW MOTION" : "REPLAY";
}
