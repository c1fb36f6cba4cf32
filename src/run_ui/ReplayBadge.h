// The run screen's replay badge: "REPLAY" while a replay rides, "SLOW MOTION"
// through its last two seconds before the crash, hidden otherwise. It sits on
// an object that is always active (the badge itself is hidden and shown).
// Driven by the engine, every frame.
#pragma once

#include "platform/core/Behaviour.h"

namespace zel {
class Text3D;
}

class ReplayBadge final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> badge;
    zel::Ref<zel::Text3D> badgeText;

    // For scripts: a replay riding now, the crash frame its tape recorded and
    // the one it rode to (both counted from the run's start; -1: none yet).
    static inline bool replaying = false;
    static inline int recordedCrashFrame = -1;
    static inline int replayedCrashFrame = -1;

    static void describe(zel::ClassInfo<ReplayBadge>& info);
    void onFrame() override;
};
