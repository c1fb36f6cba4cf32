// The run controller: lifecycle of one run, the distance score, the spawners
// and the traffic steps.
#include "ride/GamePlayController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/BIKESelection.h"
#include "menus/DailyRoad.h"
#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/text/Text3D.h"
#include "ride/BIKECamera.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/RunFigures.h"
#include "ride/RunReplay.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/BeatPlayerScore.h"
#include "run_ui/UIControl.h"
#include "services/ShowInterstitialScript1.h"

namespace {

// The bike's z is turned into metres from this fixed point, not from the
// bike's start: a bike placed at z = -1104.015 starts at 0 m.
constexpr float kDistanceOrigin = 1104.015f;
// Least number of bike templates contentFault accepts, and the base of the score divisor in
// onFirstActive. It must stay above the highest bike index, or that divisor reaches 0.
constexpr int kGarageBikes = 5;

// Zeros go in on the left up to three characters: 7 becomes "007", while 1234 stays as it is.
std::string padded(int value) {
    std::string s = std::to_string(value);
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    return s;
}

// An empty reference is skipped, so onFrame can write its texts without checking each one.
void setText(const zel::Ref<zel::Text3D>& t, const std::string& s) {
    if (zel::Text3D* text = t.get()) text->text = s;
}

// A negative or too large index falls back to 0 with an error logged. An empty list gives 0 as
// well, so the caller must test for that before indexing.
int chosenBike(std::size_t bikes) {
    int i = BIKESelection::BIKEIndex;
    if (i >= 0 && static_cast<std::size_t>(i) < bikes) return i;
    zel::Log::error("GamePlayController: BIKEIndex " + std::to_string(i) + " has no bike; riding bike 0");
    return 0;
}

}  // namespace

void GamePlayController::describe(zel::ClassInfo<GamePlayController>& info) {
    STATIC(info, GamePlayController, collectedCoinsCounts);
    STATIC(info, GamePlayController, distanceTravelled);
    STATIC(info, GamePlayController, isGameEnded);
    FIELD(info, GamePlayController, trafficCars);
    FIELD(info, GamePlayController, sideTres);
    FIELD(info, GamePlayController, coinsParent);
    FIELD(info, GamePlayController, powerPickups);
    FIELD(info, GamePlayController, playerBIKEs);
    FIELD(info, GamePlayController, gameEndMenu);
    FIELD(info, GamePlayController, glassBreak);
    FIELD(info, GamePlayController, coinsText);
    FIELD(info, GamePlayController, distanceText);
    FIELD(info, GamePlayController, gameOverTxt);
    FIELD(info, GamePlayController, bikeScript);
    FIELD(info, GamePlayController, trafficPositions);
    FIELD(info, GamePlayController, blankLoading);
    FIELD(info, GamePlayController, trafficeInDistance);
    STATE(info, GamePlayController, playerObj);
    STATE(info, GamePlayController, bikeScoreMultilier);
    STATE(info, GamePlayController, lastRandom);
    STATE(info, GamePlayController, targetScoreValue);
    STATE(info, GamePlayController, iArrayDist_Value);
    STATE(info, GamePlayController, trafficeIncreaseTime_1);
    STATE(info, GamePlayController, trafficeIncreaseTime_2);
    METHOD(info, GamePlayController, OnGameStart);
    METHOD(info, GamePlayController, onGameEnd);
    METHOD(info, GamePlayController, generateTrafficBIKEs);
    METHOD(info, GamePlayController, generateCoins);
    METHOD(info, GamePlayController, generatePowerups);
    METHOD(info, GamePlayController, generateSideTress);
    METHOD(info, GamePlayController, TrafficeIncrement);
    METHOD(info, GamePlayController, SpawnTrafficeByDistance);
}

std::string GamePlayController::contentFault() const {
    if (trafficCars.size() < 3) return "trafficCars: at least three templates (the last is never drawn)";
    if (coinsParent.empty()) return "coinsParent: at least one coin-group template";
    if (powerPickups.empty()) return "powerPickups: at least one power-up template";
    if (trafficPositions.empty()) return "trafficPositions: at least one lane";
    if (playerBIKEs.size() < kGarageBikes) return "playerBIKEs: a bike template for every garage index 0 to 4";
    // Each threshold allows one traffic step, and each step takes 0.2 s off both intervals. Twelve
    // steps bring the shorter one from 2.5 s down to 0.1 s; a thirteenth would make it negative.
    if (trafficeInDistance.size() < 2 || trafficeInDistance.size() > 12)
        return "trafficeInDistance: 2 to 12 distance thresholds";
    // An empty list passes this test, which matters for sideTres: it may have no entries, and
    // generateSideTress then returns at once.
    auto empty = [](const std::vector<zel::Ref<zel::GameObject>>& v) {
        for (const auto& r : v)
            if (!r) return true;
        return false;
    };
    if (empty(trafficCars) || empty(coinsParent) || empty(powerPickups) || empty(playerBIKEs) || empty(sideTres))
        return "template arrays: every entry names an object";
    if (!gameEndMenu || !glassBreak) return "gameEndMenu and glassBreak: the end menu and the glass-break overlay";
    if (!coinsText || !distanceText || !gameOverTxt) return "coinsText, distanceText, gameOverTxt: 3D texts";
    // bikeScript and blankLoading are not required: onFirstActive falls back to the main camera's
    // BIKECamera, and ShowAD skips a cover that is not set.
    return {};
}

void GamePlayController::onEnable() {
    // First: today's road draws from the date's seed (a replay then puts its own
    // state back), and the tape keeps the random source's state before this run draws from it.
    DailyRoad::seedTheRun();
    RunReplay::runStarted(world(), this);
    SavedKeys::ShowAdd.setDefault(0);
    isGameEnded = false;
    gameEndedSub_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    // Flags a previous run may have left set.
    coinControl::isONMagetPower = false;
    UIControl::stopTrafficeCars = false;
    JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
    RunFigures::reset(world().clock().time(), static_cast<std::int64_t>(world().clock().frameCount()));
    ShowInterstitialScript1::LoadInterstitialButtonClicked();
    ShowAD();
}

// The handler captures this, so the subscription must not outlast the time the controller is
// enabled.
void GamePlayController::onDisable() { gameEndedSub_.reset(); }

// The run's scene is going before its results opened (home or retry from the
// pause panel): the tape so far is still the location's last run.
void GamePlayController::onDestroy() { RunReplay::runGone(world(), this); }

// Places the bike at its template's own position and rotation and hands it to the chase camera. It
// has to run before the first onFrame, which divides by bikeScoreMultilier, a member that starts
// at 0.
void GamePlayController::onFirstActive() {
    collectedCoinsCounts = 0;
    if (!bikeScript) {
        zel::Camera* cam = zel::Camera::main(world());
        bikeScript = cam ? cam->gameObject().get<BIKECamera>() : nullptr;
    }
    int bike = chosenBike(playerBIKEs.size());
    // The emptiness test comes before the indexing because chosenBike returns 0 even for an empty
    // list.
    if (zel::GameObject* tpl = playerBIKEs.empty() ? nullptr : playerBIKEs[static_cast<std::size_t>(bike)].get())
        playerObj = instantiate(*tpl, tpl->transform().position(), tpl->transform().rotation());
    if (BIKECamera* cam = bikeScript.get()) cam->targetTrans = playerObj;
    else zel::Log::errorOnce("GamePlayController.camera", "GamePlayController: no chase camera");
    // Gives 10 for bike 0, 8 for bike 1 and so on down to 2 for bike 4, so a higher bike index
    // scores more metres over the same stretch of road.
    bikeScoreMultilier = 2 * (kGarageBikes - bike);
}

void GamePlayController::onFrame() {
    setText(coinsText, padded(collectedCoinsCounts));
    // Last frame's distance: the first frame of a run still shows the previous run's.
    setText(distanceText, std::to_string(distanceTravelled) + " m");
    if (isGameEnded) {
        setText(coinsText, "");
        setText(distanceText, "");
        setText(gameOverTxt, "GAME OVER :(");
        return;
    }
    const zel::Vec3& at = playerBIKEControl::thisPosition;
    RunReplay::sample(world().clock().time() - RunFigures::runStartTime, at.x, at.z);
    float z = static_cast<float>(at.z);
    float metres = (z + kDistanceOrigin) / static_cast<float>(bikeScoreMultilier);
    distanceTravelled = static_cast<int>(std::nearbyint(metres));  // ties to even
    if (BeatPlayerScore* rival = BeatPlayerScore::Instance.get()) rival->UpdateTargetScore(distanceTravelled);
    else zel::Log::errorOnce("GamePlayController.rival", "GamePlayController: no rival display in the scene");
    TrafficeIncrement(distanceTravelled);
}

// targetScoreValue starts at 0, so a first frame before OnGameStart (always,
// while the tilt tutorial shows) takes the first step at once, whatever the
// first threshold says.
void GamePlayController::TrafficeIncrement(int iDistance) {
    // At most one step is taken per call, so a jump past several thresholds is worked off over the
    // following frames. With thresholds 300 and 700 and the target set to 300 by OnGameStart, the
    // step at 300 moves the target to 700, and the step at 700 uses up the list and ends the
    // stepping.
    if (iDistance < targetScoreValue || iArrayDist_Value >= static_cast<int>(trafficeInDistance.size())) return;
    SpawnTrafficeByDistance(0.2f);
    ++iArrayDist_Value;
    if (iArrayDist_Value < static_cast<int>(trafficeInDistance.size()))
        targetScoreValue = trafficeInDistance[static_cast<std::size_t>(iArrayDist_Value)];
}

// Shortens both traffic intervals and restarts their timers. The old timers must go first, or they
// would keep spawning beside the new ones. OnGameStart starts no traffic timer, so the first step
// does it, with intervals of 2.3 s and 3.3 s.
void GamePlayController::SpawnTrafficeByDistance(float iVlaue) {
    cancel<&GamePlayController::generateTrafficBIKEs>();  // both traffic timers
    trafficeIncreaseTime_1 -= iVlaue;
    trafficeIncreaseTime_2 -= iVlaue;
    repeat<&GamePlayController::generateTrafficBIKEs>(1.0, trafficeIncreaseTime_2);
    repeat<&GamePlayController::generateTrafficBIKEs>(2.5, trafficeIncreaseTime_1);
}

// Starts the coin and power-up timers and aims at the next unused threshold. Steps already taken
// from onFrame are kept, because iArrayDist_Value is not set back here.
void GamePlayController::OnGameStart() {
    repeat<&GamePlayController::generatePowerups>(15.0, 15.0);
    repeat<&GamePlayController::generateCoins>(0.0, 2.0);
    // A fast bike may have used up the thresholds before the tutorial went:
    // the target then stays where it is.
    if (iArrayDist_Value < static_cast<int>(trafficeInDistance.size()))
        targetScoreValue = trafficeInDistance[static_cast<std::size_t>(iArrayDist_Value)];
    // Only a stored 0 is raised to 1; other values are left alone.
    if (SavedKeys::LoadDailyReward.get() == 0) SavedKeys::LoadDailyReward.set(1);
}

// cancelAll covers the coin, power-up and traffic timers alike, so nothing more is spawned during
// the two seconds before the end menu.
void GamePlayController::onGameEnd() {
    cancelAll();
    gameEndRoutine();
    // From now on no texts, distance or traffic steps; the end routine runs on.
    setEnabled(false);
}

zel::Routine GamePlayController::gameEndRoutine() {
    co_await zel::waitSeconds(2.0);
    ShowInterstitialScript1::gameOver = true;
    if (zel::GameObject* g = glassBreak.get()) g->setActive(false);
    if (zel::GameObject* m = gameEndMenu.get()) m->setActive(true);
    RunReplay::runEnded(world());
}

zel::Routine GamePlayController::ShowAD() {
    if (ShowInterstitialScript1::countRunEnding())
        if (zel::GameObject* cover = blankLoading.get()) cover->setActive(true);
    for (int frame = 0; ShowInterstitialScript1::waitingForAd(frame); ++frame) co_await zel::nextFrame();
    ShowInterstitialScript1::finishRunEnding();
    if (zel::GameObject* cover = blankLoading.get()) cover->setActive(false);
}

// Template indexes run from 0 to length - 2: the last entry of every array is a
// spare that is never drawn (a one-entry array gives 0).
int GamePlayController::pickTemplateIndex(std::size_t length) const {
    // The length is cast to int before the subtraction, since an unsigned 0 - 2 would wrap to a
    // huge value. A length of 5 draws 0 to 3, and a length of 0 still gives 0, so callers must
    // rule out empty lists themselves.
    return zel::Random::range(0, std::max(0, static_cast<int>(length) - 2));
}

// The spawners place their objects relative to this point. Without a bike object they fall back to
// the position held by playerBIKEControl.
zel::Vec3 GamePlayController::bikePosition() const {
    zel::GameObject* bike = playerObj.get();
    if (!bike) {
        zel::Log::errorOnce("GamePlayController.playerObj", "GamePlayController: the run has no bike");
        return playerBIKEControl::thisPosition;
    }
    return bike->transform().position();
}

void GamePlayController::generateTrafficBIKEs() {
    if (trafficCars.empty() || trafficPositions.empty()) return;
    int index = pickTemplateIndex(trafficCars.size());
    // The repeat rule: one more draw on a repeat, and nothing at all on a second
    // repeat. lastRandom starts at 0, so fewer than three templates never spawn.
    if (index == lastRandom) {
        // With three templates the indexes are 0 and 1, so with even draws a quarter of the calls
        // hit lastRandom twice and spawn nothing.
        index = pickTemplateIndex(trafficCars.size());
        if (index == lastRandom) return;
    }
    lastRandom = index;
    zel::GameObject* tpl = trafficCars[static_cast<std::size_t>(index)].get();
    float x = trafficPositions[static_cast<std::size_t>(pickTemplateIndex(trafficPositions.size()))];
    // The two possible draws put the vehicle 380 or 390 units ahead of the bike.
    double z = bikePosition().z + 200 + 10 * zel::Random::range(18, 19);
    if (!tpl) return;
    instantiate(*tpl, {x, 0, z}, tpl->transform().rotation());
    // Counts placements, including a heavy vehicle that then removes itself because another one is
    // on the road.
    ++RunFigures::trafficSpawned;
}

void GamePlayController::generateCoins() {
    zel::GameObject* tpl = coinsParent.empty()
                               ? nullptr
                               : coinsParent[static_cast<std::size_t>(pickTemplateIndex(coinsParent.size()))].get();
    if (!tpl) return;
    // A whole number from -8 to 5, so the range is not centred on x = 0.
    double x = zel::Random::range(-8, 5);
    instantiate(*tpl, {x, 3, bikePosition().z + 180}, tpl->transform().rotation());
}

void GamePlayController::generatePowerups() {
    zel::GameObject* tpl = powerPickups.empty()
                               ? nullptr
                               : powerPickups[static_cast<std::size_t>(pickTemplateIndex(powerPickups.size()))].get();
    if (!tpl) return;
    double x = zel::Random::range(-5, 4);
    // The draw adds 10 to 90, which puts the power-up 410 to 490 units ahead, well beyond the coin
    // groups at 180.
    double z = bikePosition().z + 400 + 10 * zel::Random::range(1, 9);
    instantiate(*tpl, {x, 5, z}, tpl->transform().rotation());
}

void GamePlayController::generateSideTress() {
    if (sideTres.empty()) return;
    struct Tree {
        int xLo, xHi;
        double dz;
    };
    // Each row holds the lowest x, the highest x and the distance ahead of the bike. Two trees go
    // on the negative side and two on the positive, and the farther one of each pair has the wider
    // spread.
    static constexpr Tree kTrees[] = {{-80, -61, 780}, {-90, -61, 1230}, {60, 79, 820}, {60, 89, 1320}};
    double pz = bikePosition().z;
    for (const Tree& t : kTrees) {
        zel::GameObject* tpl = sideTres[static_cast<std::size_t>(pickTemplateIndex(sideTres.size()))].get();
        double x = zel::Random::range(t.xLo, t.xHi);
        // Turns the tree by 0 to 350 degrees in steps of 10, so copies of one template don't all
        // face the same way.
        double heading = 10.0 * zel::Random::range(0, 35);
        if (tpl) instantiate(*tpl, {x, 0, pz + t.dz}, zel::Quat::fromEuler(0, heading, 0));
    }
}
