// The rival display of a run: the next rival from a fixed list of fifty, and
// the metres still missing to pass that rival's distance. Passing a rival
// brings on the next one and pulses its avatar. The run controller calls
// UpdateTargetScore through Instance every frame of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace zel {
class Text3D;
}

class BeatPlayerScore final : public zel::Behaviour {
public:
    static inline zel::Ref<BeatPlayerScore> Instance;

    zel::Ref<zel::Text3D> topPLayerName;
    zel::Ref<zel::Text3D> topPlayerScoreText;
    zel::Ref<zel::GameObject> player_Avatar;  // rests at scale 3

    std::vector<std::string> pNames;       // 50, filled on the first frame
    std::vector<std::int64_t> top_Scores;  // 51, filled on the first frame

    static void describe(zel::ClassInfo<BeatPlayerScore>& info);
    std::string contentFault() const override;
    void onFirstActive() override;

    void UpdateTargetScore(int distance);
    void ShowNewHighScore();
    void OnCompleteShowNewHighScore();
    void EnableTopPlayerDisplay();

private:
    std::int64_t targetScoreValue = 0;
    int iArrayValue = 0;
};
