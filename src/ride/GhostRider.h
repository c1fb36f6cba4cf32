// The ghost: the best run kept for this location rides beside the player as a
// see-through bike, along the track its replay file sampled, by run time (so a
// pause holds it too), with a small marker of how far ahead or behind it is.
// It is a shape only: no body, collider or behaviour, so it never collides and
// never triggers. Off when the GhostRider key says so, in a replay, and once
// its run's track ends (the ghost's own crash).
// Driven by the engine (first active, every frame).
#pragma once

#include <vector>

#include "platform/app/ReplayFile.h"
#include "platform/core/Behaviour.h"

namespace zel {
class Text3D;
}

class GhostRider final : public zel::Behaviour {
public:
    zel::Ref<zel::GameObject> ghost;
    zel::Ref<zel::GameObject> marker;
    zel::Ref<zel::Text3D> markerText;

    static void describe(zel::ClassInfo<GhostRider>& info);
    void onFirstActive() override;
    void onFrame() override;

private:
    void hide();
    std::vector<zel::ReplayFile::TrackPoint> track_;
    float gap = 0;  // metres the ghost is ahead (negative: behind)
};
