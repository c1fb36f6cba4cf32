// End-of-run results: the credit and the save at the panel's opening, the two
// count-ups one after the other (coins from 1.2 s to 2.2 s, then the distance
// to 3.2 s), and the best-distance check at the end of the second.
#include "run_ui/EndScoreDisplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "menus/DailyRoad.h"
#include "menus/MoreSettings.h"
#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/text/Text3D.h"
#include "platform/tween/Tweens.h"
#include "ride/GamePlayController.h"
#include "services/AchivementUnlockCS.h"
#include "services/GooglePlayManager.h"
#include "services/SoundController.h"
#include "services/WholeMetres.h"

using namespace zel;
using BG = SoundController::Bg_Musics;

namespace {

int rounded(double value) { return wholeMetres(value); }

std::string metres(double value) { return std::to_string(rounded(value)) + " m"; }

}  // namespace

void EndScoreDisplayer::describe(ClassInfo<EndScoreDisplayer>& info) {
    FIELD(info, EndScoreDisplayer, coinsText);
    FIELD(info, EndScoreDisplayer, distancetext);
    FIELD(info, EndScoreDisplayer, bestDistanceText);
    FIELD(info, EndScoreDisplayer, NewSticker);
    STATE(info, EndScoreDisplayer, previousBest);
    METHOD(info, EndScoreDisplayer, changeCoinText);
    METHOD(info, EndScoreDisplayer, startDistanceCount);
    METHOD(info, EndScoreDisplayer, changeDistanceText);
    METHOD(info, EndScoreDisplayer, BestDistance);
}

std::string EndScoreDisplayer::contentFault() const {
    if (!coinsText || !distancetext || !bestDistanceText)
        return "coinsText, distancetext and bestDistanceText: the three figures";
    if (!NewSticker) return "NewSticker: the new-best badge";
    return {};
}

void EndScoreDisplayer::onEnable() {
    setText(coinsText, "coinsText", "0");
    setText(distancetext, "distancetext", "0");
    Tweens::of(world()).valueTo(gameObject(), 0, GamePlayController::collectedCoinsCounts,
                                {.time = 1.0,
                                 .delay = 1.2,
                                 .ease = Ease::CubicInOut,
                                 .onUpdate = "changeCoinText",
                                 .onComplete = "startDistanceCount"});
    creditAndSave();
    if (SoundController* s = SoundController::Static.get()) {
        s->stopSound(BG::GamePlay);
        s->stopSound(BG::TrafficeLoop);
        s->playSound(BG::gameOverMusic);
    }
}

// The coins and a new best land together, in one transaction, before any
// figure moves: a player who leaves the panel at once (or a process killed
// now) keeps both. The credit writes the store only: no wallet is refreshed.
void EndScoreDisplayer::creditAndSave() {
    const int distance = GamePlayController::distanceTravelled;
    Prefs::Transaction tx;
    TotalCoins::credit(GamePlayController::collectedCoinsCounts, TotalCoins::Shown::StoreOnly);
    previousBest = SavedKeys::BestDistance.get();
    if (previousBest < static_cast<float>(distance)) SavedKeys::BestDistance.set(static_cast<float>(distance));
    DailyRoad::recordRun(static_cast<float>(distance));  // a daily run's best-of-today, in the same commit
    if (!tx.commit()) {
        Log::error("EndScoreDisplayer: the run's coins and best distance could not be saved");
        return;
    }
    // A new best goes to the leaderboard (when signed in; the manager may be absent).
    if (previousBest < static_cast<float>(distance))
        if (GooglePlayManager* g = GooglePlayManager::Instance.get()) g->SubmitScore(distance);
    // The acknowledgement the kill trials (tools/soak.py) hold the store to.
    Log::debug("EndScoreDisplayer: saved the run: coins " + std::to_string(SavedKeys::TotalCoins.get()) + ", best " +
               std::to_string(SavedKeys::BestDistance.get()));
}

void EndScoreDisplayer::changeCoinText(float value) {
    const int coins = rounded(value);
    setText(coinsText, "coinsText", std::to_string(coins));
    if (AchivementUnlockCS* a = AchivementUnlockCS::Instance.get()) a->CoinAchiv_Unlock(coins);
}

void EndScoreDisplayer::startDistanceCount() {
    Tweens::of(world()).valueTo(
        gameObject(), 0, GamePlayController::distanceTravelled,
        {.time = 1.0, .ease = Ease::CubicInOut, .onUpdate = "changeDistanceText", .onComplete = "BestDistance"});
}

void EndScoreDisplayer::changeDistanceText(float value) { setText(distancetext, "distancetext", metres(value)); }

// The celebration of a new best; the best itself was saved when the panel opened.
void EndScoreDisplayer::BestDistance() {
    if (previousBest < static_cast<float>(GamePlayController::distanceTravelled)) {
        Tweens& tw = Tweens::of(world());
        if (GameObject* badge = NewSticker.get()) {
            badge->setActive(true);
            tw.scaleTo(*badge, {3, 3, 3}, {.time = 0.5, .ease = Ease::ElasticOut});
        }
        // Reduced motion: the badge alone celebrates.
        if (MoreSettings::reducedMotion()) {
        } else if (Camera* cam = Camera::main(world())) {
            tw.punchRotation(cam->gameObject(), {0.3, 0.3, 0.3}, {.time = 0.5});
        } else Log::errorOnce("EndScoreDisplayer.camera", "EndScoreDisplayer: the scene has no main camera to punch");
    }
    const float best = SavedKeys::BestDistance.get();
    setText(bestDistanceText, "bestDistanceText", metres(best));
    if (AchivementUnlockCS* a = AchivementUnlockCS::Instance.get()) a->DistanceAchiv_Unlock(rounded(best));
}

void EndScoreDisplayer::setText(const Ref<Text3D>& text, const char* field, const std::string& value) {
    if (Text3D* t = text.get()) {
        t->text = value;
        return;
    }
    Log::errorOnce(std::string("EndScoreDisplayer.") + field,
                   std::string("EndScoreDisplayer: ") + field + " is not set; the figure is not shown");
}
