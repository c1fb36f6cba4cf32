// Reports the scene it sits in: when it first becomes active, the analytics
// event "OpenScreen" with the active scene's name (sent only once the
// analytics check has succeeded, see GameAnalytics).
#pragma once

#include "platform/core/Behaviour.h"

class TrackDataScript final : public zel::Behaviour {
public:
    static void describe(zel::ClassInfo<TrackDataScript>& info);
    void onFirstActive() override;
};
