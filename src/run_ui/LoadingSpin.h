// The spinner of a loading screen: turns about its own axes and, one second
// after it first shows, loads the chosen location (levelSelection.levelName)
// in the background.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"

class LoadingSpin final : public zel::Behaviour {
public:
    zel::Vec3 rotationDirection;  // degrees per second about the own x, y, z axes

    static void describe(zel::ClassInfo<LoadingSpin>& info);
    void onFirstActive() override;
    void onFrame() override;

private:
    zel::Routine loadAfterASecond();
};
