// The player's bike: every physics step it rides forward at base speed x nitro
// x speedometer x brake, eases its steering towards the pressed side and stays
// inside the road's limits; it takes coins and power-ups through its trigger
// contacts and crashes on touching a traffic vehicle, ending the run through
// gameEnded and tumbling its rear part away.
// Created by the run controller from the chosen bike's template; driven by the
// engine (enable, physics step, contacts, triggers) and its own timers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

class BIKECamera;

class playerBIKEControl final : public zel::Behaviour {
public:
    enum class playerstates : std::int32_t {
        playerLive = 0,
        Playerdead = 1,
    };

    // --- run events (no data; subscribers add themselves when enabled) -----------
    static inline zel::Event<> gameEnded;
    static inline zel::Event<> switchOnMagnetPower;
    static inline zel::Event<> switchOFFMagnetPower;

    // --- statics shared with the run ------------------------------------------------
    static inline float isDoubleSpeed = 1.0f;   // nitro speed factor (1 or 1.8), not a flag
    static inline zel::Vec3 thisPosition{};     // copied at the start of every riding step
    static inline float moveHorizontal = 0.0f;  // steering value, -1..1
    static inline bool isUsingNitrous = false;

    // --- configured on each bike template ---------------------------------------------
    float turnSpeed = 0.0f;
    float carSpeed = 0.0f;
    std::vector<float> limits;  // lowest and highest x
    std::vector<zel::Ref<zel::GameObject>> wheelObjs;
    float wheelSpeed = 0.0f;  // degrees per second
    float magnetPowerTime = 3.0f;
    zel::Ref<zel::GameObject> particleParent;
    zel::Ref<zel::GameObject> backAnchor;
    playerstates currentState = playerstates::playerLive;

    static void describe(zel::ClassInfo<playerBIKEControl>& info);
    std::string contentFault() const override;

    void onEnable() override;
    void onPhysicsStep() override;
    void onTriggerEnter(const zel::Contact& c) override;
    void onContact(const zel::Contact& c) override;

    void LiveUpdate();
    void playerIFixedUpdate();
    void showNitrousParticle();
    void hideNitrousParticle();
    void bringBikeToGround();
    void EndMagnetPower();
    void switchoffmagnet();

private:
    void crash(zel::GameObject& vehicle);
    void fallDown();

    zel::Ref<zel::GameObject> thisTrans;
    zel::Ref<BIKECamera> bikeScript;
    float rotateDir = 1.0f;
    zel::Vec3 myXpostion{};
    float brakeSpeed = 1.0f;
    bool isbikefalldown = true;
};
