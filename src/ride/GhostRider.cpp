// The best run's ghost and its marker.
#include "ride/GhostRider.h"

#include <cmath>
#include <string>

#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "ride/GamePlayController.h"
#include "ride/RunFigures.h"
#include "ride/RunReplay.h"
#include "ride/playerBIKEControl.h"

// Plays a stored track back as a moving shape. The track is loaded on first activation and stays
// empty in a replay or with the setting off. Each frame turns run time into a place between two
// samples, moves the ghost there and writes its gap to the bike.
void GhostRider::describe(zel::ClassInfo<GhostRider>& info) {
    FIELD(info, GhostRider, ghost);
    FIELD(info, GhostRider, marker);
    FIELD(info, GhostRider, markerText);
    STATE(info, GhostRider, gap);
}

void GhostRider::onFirstActive() {
    track_.clear();
    if (RunReplay::playing || SavedKeys::GhostRider.get() == 0) return;
    // The best as it was when this run began: this run may replace it on the way.
    if (auto best = RunReplay::loadBest(world().scenes().activeName())) track_ = std::move(best->track);
}

void GhostRider::hide() {
    if (zel::GameObject* g = ghost.get(); g && g->activeSelf()) g->setActive(false);
    if (zel::GameObject* m = marker.get(); m && m->activeSelf()) m->setActive(false);
}

void GhostRider::onFrame() {
    double t = (world().clock().time() - RunFigures::runStartTime) / RunReplay::kTrackSpacing;
    // The size test comes first because size() - 1 would wrap on an empty track. With 5 points t
    // stays below 4, so i + 1 below is at most 4.
    if (track_.size() < 2 || GamePlayController::isGameEnded || RunReplay::playing || t < 0 ||
        t >= static_cast<double>(track_.size() - 1))
        return hide();
    // t counts samples: 3.25 gives i = 3 and f = 0.25, a quarter of the way from point 3 to point
    // 4.
    auto i = static_cast<std::size_t>(t);
    double f = t - static_cast<double>(i);
    const auto &a = track_[i], &b = track_[i + 1];
    double x = a.x + (b.x - a.x) * f, z = a.z + (b.z - a.z) * f;
    zel::GameObject* g = ghost.get();
    if (!g) return;
    if (!g->activeSelf()) g->setActive(true);
    g->transform().setPosition({x, 0, z});
    gap = static_cast<float>(z - playerBIKEControl::thisPosition.z);
    if (zel::GameObject* m = marker.get(); m && !m->activeSelf()) m->setActive(true);
    if (zel::Text3D* text = markerText.get()) {
        // The sign goes into the word: a gap of -12.6 reads "GHOST 13 m BEHIND", and 0 counts as
        // ahead.
        int metres = static_cast<int>(std::lround(std::fabs(gap)));
        text->text = "GHOST " + std::to_string(metres) + " m " + (gap >= 0 ? "AHEAD" : "BEHIND");
    }
}
