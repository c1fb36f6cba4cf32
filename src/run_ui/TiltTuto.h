// The tilt tutorial that opens every location scene. Its content grows into
// view on the first three runs of an installation; the whole tutorial goes
// away after 3 s (at once from the fourth run on), and its going away starts
// the run's coin and power-up spawning (OnGameStart on the run controller).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class GamePlayController;

class TiltTuto final : public zel::Behaviour {
public:
    static inline zel::Ref<TiltTuto> Instance;

    zel::Ref<zel::GameObject> description;
    zel::Ref<GamePlayController> controller;

    static void describe(zel::ClassInfo<TiltTuto>& info);
    std::string contentFault() const override;
    void onWake() override;
    void onEnable() override;
    void onFirstActive() override;
    void onDisable() override;

private:
    zel::Vec3 originalScale{1, 1, 1};
};
