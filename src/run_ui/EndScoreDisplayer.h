// The end-of-run panel's results: when the panel is enabled it credits the
// run's coins to the stored balance, switches to the game-over music, counts
// the coins and then the distance up, and finally shows the best distance,
// celebrating a new one with the badge and a camera punch. A new best is
// saved the moment the panel opens (with the coins), so leaving the panel
// early keeps it; the celebration compares with the best from before.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace zel {
class Text3D;
}

class EndScoreDisplayer final : public zel::Behaviour {
public:
    zel::Ref<zel::Text3D> coinsText;         // the run's coins, no unit
    zel::Ref<zel::Text3D> distancetext;      // the run's distance, "N m"
    zel::Ref<zel::Text3D> bestDistanceText;  // the best distance, "N m"
    zel::Ref<zel::GameObject> NewSticker;    // the new-best badge, hidden until one is reached

    static void describe(zel::ClassInfo<EndScoreDisplayer>& info);
    std::string contentFault() const override;
    void onEnable() override;

    void changeCoinText(float value);
    void startDistanceCount();
    void changeDistanceText(float value);
    void BestDistance();

private:
    float previousBest = 0;  // "BestDistance" as it was when the panel opened
    void creditAndSave();
    void setText(const zel::Ref<zel::Text3D>& text, const char* field, const std::string& value);
};
