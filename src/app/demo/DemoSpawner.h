// Demo scene: spawns copies of a ball template on a repeating timer for a
// while, and tells listeners about each one through an event.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class DemoSpawner final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> ballTemplate;
    float interval = 0.5f;
    float spawnFor = 6.0f;
    int spread = 4;

    static inline zel::Ref<DemoSpawner> Instance;
    static inline zel::Event<int> spawnedOne;

    static void describe(zel::ClassInfo<DemoSpawner>& info);
    std::string contentFault() const override;

    void onWake() override;
    void onEnable() override;
    void onDisable() override;
    void spawnOne();
    void stopSpawning();

private:
    int spawned = 0;
    bool spawning = false;
};
