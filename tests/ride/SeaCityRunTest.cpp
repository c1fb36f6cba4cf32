// The ride played on the real SeaCity scene, headless, with the input a player
// gives (the on-screen buttons and keys through the scripted input backend):
// distance, the first traffic step, steering, brake and nitro through the
// needle, coins and the magnet, close calls, and the crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menus/BIKESelection.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"
#include "ride/RunFigures.h"
#include "ride/SpeedBarControll.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "run_ui/UIControl.h"
#include "support/TestWorld.h"

namespace {

using zel::Vec3;

// Run state is private to its class; tests read (and, to set up an edge, write) it by name.
template <class T>
T& state(zel::Behaviour* b, const char* name) {
    const zel::FieldInfo* f = b->classInfo().findField(name);
    EXPECT_NE(f, nullptr) << name;
    return *static_cast<T*>(f->address(b));
}

class SeaCityRun : public ::testing::Test {
protected:
    // A fresh installation that has seen the tutorial often enough for it to
    // go at once, unless a test says otherwise.
    void start(int bike = 0, int tiltPlayTimes = 3, int nitro = 0, int magnetCount = 0) {
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("tiltPlayTimes", tiltPlayTimes);
        zel::Prefs::setInt("NitrousCount", nitro);
        zel::Prefs::setInt("MagnetCount", magnetCount);
        BIKESelection::BIKEIndex = bike;
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw.frames(2);
    }
    GamePlayController* run() { return tw.get<GamePlayController>("/GameController"); }
    zel::GameObject* bike() { return run()->playerObj.get(); }
    playerBIKEControl* rider() { return bike()->get<playerBIKEControl>(); }
    zel::ScriptedInput& input() { return *zel::Input::of(tw.world()).scripted(); }
    Vec3 bikeAt() { return bike()->transform().position(); }

    // Pointer down or up on a run-screen button, where the UI camera shows it.
    void pointer(const char* button, bool down) {
        zel::GameObject* b = tw.find(button);
        ASSERT_NE(b, nullptr) << button;
        double x = 0, y = 0;
        ASSERT_TRUE(zel::screenPointOf(tw.world(), *b, x, y)) << button;
        if (down) input().pointerDown(x, y);
        else input().pointerUp(x, y);
        tw.frame();
    }
    zel::GameObject* spawn(const char* tpl, Vec3 at) {
        zel::GameObject* t = tw.find(std::string("/Templates/") + tpl);
        zel::Quat r = t->transform().rotation();
        return tw->instantiate(*t, &at, &r);
    }
    // Frames until the condition holds (at most `seconds`); false if it never did.
    template <class F>
    bool until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            tw.frame();
        }
        return done();
    }

    zel::test::TestWorld tw;
};

// --- distance ---------------------------------------------------------------------

class DistanceByBike : public SeaCityRun, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DistanceByBike, TheRunStartsAtZeroAndZeroZShowsTheOffsetOverTheBikesDivisor) {
    auto [bikeIndex, atZero] = GetParam();
    start(bikeIndex);
    tw.frames(2);
    EXPECT_EQ(GamePlayController::distanceTravelled, 0);
    EXPECT_EQ(state<int>(run(), "bikeScoreMultilier"), 2 * (5 - bikeIndex));
    // Hold the bike still (no riding step) and put its published position at z = 0.
    rider()->currentState = static_cast<playerBIKEControl::playerstates>(2);
    playerBIKEControl::thisPosition = {0, 0, 0};
    tw.frame();
    EXPECT_EQ(GamePlayController::distanceTravelled, atZero);
    tw.frame();  // the text shows the distance of the frame before
    EXPECT_EQ(tw.get<zel::Text3D>("/UI/HUD/Distance/DistanceText")->text, std::to_string(atZero) + " m");
}

INSTANTIATE_TEST_SUITE_P(EveryBike, DistanceByBike,
                         ::testing::Values(std::pair{0, 110}, std::pair{1, 138}, std::pair{2, 184}, std::pair{3, 276},
                                           std::pair{4, 552}));

TEST_F(SeaCityRun, ABikeIndexOutsideTheGarageRidesBikeZero) {
    start(7);
    EXPECT_TRUE(tw.logged("BIKEIndex 7"));
    EXPECT_EQ(bike()->name(), "Bike0");
    EXPECT_EQ(state<int>(run(), "bikeScoreMultilier"), 10);
    BIKESelection::BIKEIndex = 0;
}

// --- run start and traffic steps ----------------------------------------------------------

TEST_F(SeaCityRun, TheFirstTrafficStepComesOnTheFirstFrameWhileTheTutorialShows) {
    start(0, /*tiltPlayTimes=*/0);
    GamePlayController* gc = run();
    EXPECT_EQ(state<int>(gc, "iArrayDist_Value"), 1);
    EXPECT_EQ(state<int>(gc, "targetScoreValue"), gc->trafficeInDistance[1]);
    EXPECT_FLOAT_EQ(state<float>(gc, "trafficeIncreaseTime_1"), 3.3f);
    EXPECT_FLOAT_EQ(state<float>(gc, "trafficeIncreaseTime_2"), 2.3f);
    EXPECT_TRUE(gc->isPendingNamed("generateTrafficBIKEs"));
    EXPECT_FALSE(gc->isPendingNamed("generateCoins"));
    EXPECT_FALSE(gc->isPendingNamed("generatePowerups"));
    EXPECT_EQ(zel::Prefs::getInt("tiltPlayTimes"), 1);
    // The tutorial goes after 3 s and starts the coins and power-ups.
    tw.advance(2.5);
    EXPECT_FALSE(gc->isPendingNamed("generateCoins"));
    tw.advance(0.6);
    EXPECT_TRUE(gc->isPendingNamed("generateCoins"));
    EXPECT_TRUE(gc->isPendingNamed("generatePowerups"));
    EXPECT_EQ(state<int>(gc, "targetScoreValue"), gc->trafficeInDistance[1]);
    EXPECT_EQ(zel::Prefs::getInt("LoadDailyReward"), 1);
}

TEST_F(SeaCityRun, ThresholdsAreTakenOnePerFrameAndNotPastTheLast) {
    start();
    GamePlayController* gc = run();
    int taken = state<int>(gc, "iArrayDist_Value");
    // Jump past two thresholds: one step this frame, the next in the following one.
    gc->TrafficeIncrement(gc->trafficeInDistance[3] + 1);
    EXPECT_EQ(state<int>(gc, "iArrayDist_Value"), taken + 1);
    gc->TrafficeIncrement(gc->trafficeInDistance[3] + 1);
    EXPECT_EQ(state<int>(gc, "iArrayDist_Value"), taken + 2);
    for (int i = 0; i < 20; ++i) gc->TrafficeIncrement(1 << 30);
    auto n = static_cast<int>(gc->trafficeInDistance.size());
    EXPECT_EQ(state<int>(gc, "iArrayDist_Value"), n);
    EXPECT_NEAR(state<float>(gc, "trafficeIncreaseTime_2"), 2.5f - 0.2f * n, 1e-5);
    int target = state<int>(gc, "targetScoreValue");
    // A fast bike past the end before the tutorial went: the target stays put.
    gc->OnGameStart();
    EXPECT_EQ(state<int>(gc, "targetScoreValue"), target);
}

// --- steering ---------------------------------------------------------------------------

TEST_F(SeaCityRun, SteeringEasesTowardsThePressedSideAndStopsAtTheLimit) {
    start();
    pointer("RightMove", true);
    ASSERT_TRUE(until([] { return playerBIKEControl::moveHorizontal != 0; }, 0.2));
    EXPECT_NEAR(playerBIKEControl::moveHorizontal, 0.15, 1e-6);  // 15 % of the way in one step
    float first = playerBIKEControl::moveHorizontal;
    ASSERT_TRUE(until([&] { return playerBIKEControl::moveHorizontal != first; }, 0.2));
    EXPECT_NEAR(playerBIKEControl::moveHorizontal, 0.15 + 0.85 * 0.15, 1e-6);
    tw.advance(3.0);
    // At the limit the lateral speed stays; each step pulls the bike back onto
    // the limit before the physics moves it by one step's worth again.
    auto* body = bike()->get<zel::RigidBody>();
    double vx = body->velocity().x;
    EXPECT_NEAR(vx, rider()->turnSpeed, 1e-3);
    EXPECT_NEAR(bikeAt().x, 7.5 + vx * 0.02, 1e-6);
    EXPECT_EQ(bikeAt().y, 0);

    // Left held by key while the pointer holds right: left wins.
    input().keyDown("Left");
    tw.advance(0.5);
    EXPECT_TRUE(UIControl::isLeftPressed && UIControl::isRightPressed);
    EXPECT_LT(playerBIKEControl::moveHorizontal, -0.9);
    // Both let go: the steering eases back, the bike drifts meanwhile.
    input().keyUp("Left");
    pointer("RightMove", false);
    EXPECT_FALSE(UIControl::isLeftPressed || UIControl::isRightPressed);
    double x = bikeAt().x;
    tw.frames(3);
    EXPECT_NE(bikeAt().x, x);
    EXPECT_NE(playerBIKEControl::moveHorizontal, 0);
    tw.advance(1.5);
    EXPECT_NEAR(playerBIKEControl::moveHorizontal, 0, 1e-3);
}

// --- speed through the needle ----------------------------------------------------------------

TEST_F(SeaCityRun, BrakeAndNitroChangeTheSpeedThroughTheNeedle) {
    start(0, 3, /*nitro=*/100);
    tw.advance(5.0);
    auto* body = bike()->get<zel::RigidBody>();
    double riding = body->velocity().z;
    float factor = SpeedBarControll::Instance->breakSpeed;
    EXPECT_GT(factor, 0.3f);
    EXPECT_NEAR(riding, rider()->carSpeed * factor, 1e-3);

    input().keyDown("Down");
    tw.frames(3);  // the key sets the flag in this frame, the bike's next step reads it
    EXPECT_EQ(UIControl::Static->neddleIndex, 1);
    EXPECT_NEAR(body->velocity().z, riding * 0.75, riding * 0.02);  // 0.75 at once
    tw.advance(4.0);
    EXPECT_LT(SpeedBarControll::Instance->breakSpeed, factor - 0.1f);  // then the needle follows
    input().keyUp("Down");
    tw.advance(4.0);

    input().keyDown("Up");
    tw.frames(3);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.8f);
    EXPECT_TRUE(playerBIKEControl::isUsingNitrous);
    EXPECT_EQ(UIControl::Static->neddleIndex, 2);
    tw.advance(3.0);
    EXPECT_GT(SpeedBarControll::Instance->breakSpeed, factor + 0.1f);
    EXPECT_LT(NitrousIndicator::NitrousCount, 100.0f);
    input().keyUp("Up");
    tw.frames(3);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_FALSE(playerBIKEControl::isUsingNitrous);
}

// --- coins and the magnet -----------------------------------------------------------------

TEST_F(SeaCityRun, TouchedCoinsFlyInCountAndAddNitro) {
    start();
    int before = GamePlayController::collectedCoinsCounts;
    Vec3 p = bikeAt();
    zel::Ref<zel::GameObject> group = spawn("CoinLine", {p.x, 3, p.z + 40});
    std::size_t coins = group->transform().childCount();
    ASSERT_TRUE(
        until([&] { return GamePlayController::collectedCoinsCounts - before == static_cast<int>(coins); }, 4.0));
    EXPECT_EQ(RunFigures::coinsTaken, static_cast<int>(coins));
    ASSERT_TRUE(until([&] { return !group || group->transform().childCount() == 0; }, 1.0));
    EXPECT_NEAR(NitrousIndicator::NitrousCount, 0.3 * static_cast<double>(coins), 1e-4);
}

TEST_F(SeaCityRun, TheMagnetEnlargesEveryCoinAndEndsAfterThreeSecondsPlusMagnetCount) {
    start(0, 3, 0, /*magnetCount=*/2);
    Vec3 p = bikeAt();
    spawn("Magnet", {p.x, 5, p.z + 30});
    ASSERT_TRUE(until([] { return coinControl::isONMagetPower; }, 3.0));
    double on = tw->clock().time();
    Vec3 far = bikeAt() + Vec3{0, 3, 600};
    zel::GameObject* group = spawn("CoinZigzag", {6, 3, far.z});
    auto* box = group->transform().child(0).gameObject().get<zel::BoxCollider>();
    EXPECT_EQ(box->size, (Vec3{9, 9, 9}));  // enlarged from the start
    ASSERT_TRUE(until([] { return !coinControl::isONMagetPower; }, 6.0));
    EXPECT_NEAR(tw->clock().time() - on, 5.0, 0.05);
    EXPECT_EQ(box->size, (Vec3{1.6, 7, 1.6}));
}

// --- close calls ---------------------------------------------------------------------------

TEST_F(SeaCityRun, AClosePassPaysNitroAndTenCoinsOncePerShownMessage) {
    // While the tutorial shows no coins are on the road, so every coin is the award's.
    start(0, /*tiltPlayTimes=*/0);
    tw.advance(1.0);
    Vec3 p = bikeAt();
    int coins = GamePlayController::collectedCoinsCounts;
    float nitro = NitrousIndicator::NitrousCount;
    // A car in each next lane, side by side and just ahead: the second pass ends
    // while the first "+10" is still showing.
    spawn("CarRed", {p.x + 3.2, 0, p.z + 8});
    spawn("CarYellow", {p.x - 3.2, 0, p.z + 8});
    ASSERT_TRUE(until([] { return RunFigures::closeCallsPaid > 0; }, 4.0));
    EXPECT_TRUE(tw.find("/UI/CoinAwardHolder/CoinAward")->activeInHierarchy());
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, coins + 10);
    tw.advance(1.5);
    EXPECT_EQ(RunFigures::closeCallsPaid, 1);
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, coins + 10);
    EXPECT_EQ(RunFigures::coinsTaken, 0);
    EXPECT_NEAR(NitrousIndicator::NitrousCount, nitro + 2, 1e-4);                 // a point for each zone entered
    EXPECT_FALSE(tw.find("/UI/CoinAwardHolder/CoinAward")->activeInHierarchy());  // it hid itself
}

TEST_F(SeaCityRun, ANitroPointAtNinetyNineAndAHalfMakesOneHundredAndAHalf) {
    start();
    NitrousIndicator::NitrousCount = 99.5f;
    Vec3 p = bikeAt();
    spawn("CarRed", {p.x + 3.2, 0, p.z + 40});
    ASSERT_TRUE(until([] { return NitrousIndicator::NitrousCount > 100; }, 4.0));
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 100.5f);
}

// --- the crash ---------------------------------------------------------------------------------

TEST_F(SeaCityRun, ACrashStopsTrafficSpawningAndInputAndShowsTheEndPanelTwoSecondsLater) {
    start();
    tw.advance(3.0);
    Vec3 p = bikeAt();
    zel::Ref<zel::GameObject> car = spawn("CarRed", {p.x, 0, p.z + 7});
    pointer("RightMove", true);  // held when the crash comes, a moment later
    ASSERT_TRUE(until([] { return GamePlayController::isGameEnded; }, 3.0));
    GamePlayController* gc = run();
    EXPECT_FALSE(gc->enabled());
    EXPECT_FALSE(gc->isPendingNamed("generateTrafficBIKEs"));
    EXPECT_FALSE(gc->isPendingNamed("generateCoins"));
    EXPECT_TRUE(UIControl::stopTrafficeCars);
    EXPECT_FALSE(UIControl::isRightPressed);
    EXPECT_EQ(rider()->currentState, playerBIKEControl::playerstates::Playerdead);
    EXPECT_FALSE(bike()->get<zel::BoxCollider>()->enabled());
    EXPECT_TRUE(RunFigures::crashed);
    EXPECT_EQ(tw.find("/UI/GameEndMenu")->activeSelf(), false);
    EXPECT_TRUE(tw.find("/UI/GlassBreak")->activeSelf());
    int spawned = RunFigures::trafficSpawned;
    int distance = GamePlayController::distanceTravelled;
    double carZ = car->transform().position().z;
    tw.advance(1.9);
    EXPECT_FALSE(tw.find("/UI/GameEndMenu")->activeSelf());
    tw.advance(0.2);
    EXPECT_TRUE(tw.find("/UI/GameEndMenu")->activeSelf());
    EXPECT_FALSE(tw.find("/UI/GlassBreak")->activeSelf());
    tw.advance(5.0);
    EXPECT_EQ(RunFigures::trafficSpawned, spawned);
    EXPECT_EQ(GamePlayController::distanceTravelled, distance);
    EXPECT_EQ(car->transform().position().z, carZ);
    EXPECT_TRUE(tw->findAllByTag("coin").empty());
}

}  // namespace

namespace {

// --- spawning rules ---------------------------------------------------------------------------

TEST_F(SeaCityRun, WithThreeTrafficTemplatesSpawnsAlternateAndSomeTicksSpawnNothing) {
    start();
    GamePlayController* gc = run();
    gc->cancelAll();  // only the calls below spawn
    gc->trafficCars.resize(3);
    state<int>(gc, "lastRandom") = 0;
    std::vector<std::string> seen;
    int ticks = 0;
    for (; ticks < 60; ++ticks) {
        int before = RunFigures::trafficSpawned;
        gc->generateTrafficBIKEs();
        if (RunFigures::trafficSpawned != before) seen.push_back(tw->roots().back()->name());
    }
    ASSERT_GT(seen.size(), 10u);
    EXPECT_LT(seen.size(), 60u) << "two repeats in a row spawn nothing";
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i % 2 == 0 ? "VanWhite" : "CarRed") << i;  // template 2 is never drawn

    gc->trafficCars.resize(2);
    int before = RunFigures::trafficSpawned;
    for (int i = 0; i < 30; ++i) gc->generateTrafficBIKEs();
    EXPECT_EQ(RunFigures::trafficSpawned, before) << "fewer than three templates: no traffic";
}

TEST_F(SeaCityRun, WithTwoLanesEveryVehicleTakesTheFirst) {
    start();
    GamePlayController* gc = run();
    gc->cancelAll();
    gc->trafficPositions = {-3.2f, 3.2f};
    for (int i = 0; i < 30; ++i) {
        int before = RunFigures::trafficSpawned;
        gc->generateTrafficBIKEs();
        if (RunFigures::trafficSpawned == before) continue;
        zel::Vec3 at = tw->roots().back()->transform().position();
        EXPECT_FLOAT_EQ(static_cast<float>(at.x), -3.2f);
        double ahead = at.z - bikeAt().z;
        EXPECT_TRUE(std::abs(ahead - 380) < 1 || std::abs(ahead - 390) < 1) << ahead;
    }
}

// --- the crash, once -----------------------------------------------------------------------------

TEST_F(SeaCityRun, TwoVehiclesTouchedInOneStepEndTheRunOnce) {
    start();
    tw.advance(2.0);
    int raised = 0;
    zel::Subscription count = playerBIKEControl::gameEnded.subscribe([&] { ++raised; });
    Vec3 p = bikeAt();
    // Both overlap the bike's box in the same step.
    spawn("CarRed", {p.x - 1.2, 0, p.z + 2});
    spawn("CarYellow", {p.x + 1.2, 0, p.z + 2});
    tw.frames(3);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(raised, 1);
}

// --- removal by view ---------------------------------------------------------------------------------

TEST_F(SeaCityRun, APassedVehicleGoesOnceOutOfViewBehindOneNeverSeenStays) {
    start(0, /*tiltPlayTimes=*/0);  // no coins while the tutorial shows
    tw.advance(1.0);
    Vec3 p = bikeAt();
    // Two lanes off: it slips out of the side of the view before the bike reaches it.
    zel::Ref<zel::GameObject> passed = spawn("CarRed", {p.x + 6.4, 0, p.z + 30});
    zel::Ref<zel::GameObject> unseen = spawn("CarRed", {p.x + 6.4, 0, p.z - 40});  // behind the camera from the start
    ASSERT_TRUE(until([&] { return !passed; }, 12.0));
    EXPECT_TRUE(unseen);
}

}  // namespace
