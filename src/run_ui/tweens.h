// An entrance animation for a panel, button, message or icon: each time its
// object is enabled it plays one of thirteen presets (slide in from a side,
// drop in, rise, scroll to the origin, fade in, grow) and, if asked, hides the
// object again when the animation ends. Disabling puts the object back where
// it rested.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class tweens final : public zel::Behaviour {
public:
    enum class Tweenbuttons : std::int32_t {
        inGameEndScroller = 0,
        slideToLeftSide = 1,
        slideToRightSide = 2,
        bringToTop = 3,
        bringToDown = 4,
        alphaUpside = 5,
        bringToTop_01 = 6,
        bringToTop_02 = 7,
        bringToTop_03 = 8,
        bringToTop_04 = 9,
        bringToTop_05 = 10,
        slideToRightSide_01 = 11,
        IconScaleLoop = 12,
    };

    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
    bool canDisableOnComplete = false;

    static void describe(zel::ClassInfo<tweens>& info);
    void onEnable() override;
    void onDisable() override;

    void tweenComplete();
    void lateDisable();

private:
    void startPreset();
    bool fadeInstead(double time, double delay);
    void slideBack(const zel::Vec3& offset, double time, double delay);

    zel::Vec3 startPos;
};
