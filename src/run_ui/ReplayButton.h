// REPLAY on the results panel: rides the run that just ended again, exactly,
// from its start (RunReplay), with the last two seconds before the crash in
// slow motion in a window; the replay ends on the same results panel with the
// same figures, and nothing of it is credited or saved. Driven by the button's
// PointerBinding (PlayLastRun).
#pragma once

#include "platform/core/Behaviour.h"

class ReplayButton final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<ReplayButton>& info);
    void PlayLastRun();
};
