// Demo scene: listens to the spawner's event, counts down on a routine and
// ends the demo after a while.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

class DemoAnnouncer final : public zel::Behaviour {
public:
    float quitAfter = 10.0f;  // 0: never
    int countdownFrom = 3;

    static void describe(zel::ClassInfo<DemoAnnouncer>& info);
    void onEnable() override;
    void onDisable() override;
    void finish();

private:
    zel::Routine countdown(int from);
    void heardBall(int n);
    zel::Subscription sub_;
    int heard = 0;
    int counted = 0;
};
