// Registers the behaviours of this folder under the names scene files use,
// one line each, and the ride's section of the run report. Called from
// registerBehaviours() (app/RegisterBehaviours.cpp).
#include <nlohmann/json.hpp>

#include "platform/app/Runner.h"
#include "platform/core/BehaviourRegistry.h"
#include "ride/AutoRider.h"
#include "ride/BIKECamera.h"
#include "ride/BikeAnimControll.h"
#include "ride/BrakeLights.h"
#include "ride/CloseCall.h"
#include "ride/ColourSafeMark.h"
#include "ride/Destroyer.h"
#include "ride/GamePlayController.h"
#include "ride/GhostRider.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/NitrousIndicator.h"
#include "ride/PlayerBIKEAnim.h"
#include "ride/RegisterRide.h"
#include "ride/RoadGenerator.h"
#include "ride/RoadGeneratorNew.h"
#include "ride/RunFigures.h"
#include "ride/RunReplay.h"
#include "ride/SpeedBarControll.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride/rigidSpeed.h"
#include "ride/rockRotate.h"
#include "ride/scrollUv.h"
#include "ride/skyFollow.h"
#include "ride/test.h"
#include "ride/trafficCar.h"
#include "ride/uvscro.h"

namespace {

// The figures of the run that the world last played.
void rideReport(zel::World&, nlohmann::json& report) {
    nlohmann::json& r = report["ride"];
    r["distance"] = GamePlayController::distanceTravelled;
    r["coins"] = GamePlayController::collectedCoinsCounts;
    r["crashed"] = RunFigures::crashed;
    r["crashTime"] = RunFigures::crashed ? nlohmann::json(RunFigures::crashTime) : nlohmann::json(nullptr);
    r["crashFrame"] = RunFigures::crashed ? nlohmann::json(RunFigures::crashFrame) : nlohmann::json(nullptr);
    r["crashRunFrame"] = RunFigures::crashed ? nlohmann::json(RunFigures::crashRunFrame()) : nlohmann::json(nullptr);
    r["trafficSpawned"] = RunFigures::trafficSpawned;
    r["coinsTaken"] = RunFigures::coinsTaken;
    r["closeCallsPaid"] = RunFigures::closeCallsPaid;
    r["magnetsTaken"] = RunFigures::magnetsTaken;
    if (RunReplay::framesInAll() > 0)
        r["replay"] = {{"framesPlayed", RunReplay::framesPlayed()}, {"frames", RunReplay::framesInAll()}};
    if (AutoRider::enabled)
        r["autoplay"] = {{"steerPresses", AutoRider::steerPresses},
                         {"nitroBursts", AutoRider::nitroBursts},
                         {"brakes", AutoRider::brakes}};
}

}  // namespace

void registerRideBehaviours() {
    ZEL_REGISTER(GamePlayController);
    ZEL_REGISTER(playerBIKEControl);
    ZEL_REGISTER(RoadGenerator);
    ZEL_REGISTER(RoadGeneratorNew);
    ZEL_REGISTER(Destroyer);
    ZEL_REGISTER(rockRotate);
    ZEL_REGISTER(skyFollow);
    ZEL_REGISTER(rigidSpeed);
    ZEL_REGISTER(scrollUv);
    ZEL_REGISTER(uvscro);
    ZEL_REGISTER(trafficCar);
    ZEL_REGISTER(BrakeLights);
    ZEL_REGISTER(ColourSafeMark);
    ZEL_REGISTER(CloseCall);
    ZEL_REGISTER(JustOneHeavyVechileOnScene);
    ZEL_REGISTER(coinControl);
    ZEL_REGISTER(NitrousIndicator);
    ZEL_REGISTER(SpeedBarControll);
    ZEL_REGISTER(BIKECamera);
    ZEL_REGISTER(BikeAnimControll);
    ZEL_REGISTER(PlayerBIKEAnim);
    ZEL_REGISTER(test);
    ZEL_REGISTER(AutoRider);
    ZEL_REGISTER(GhostRider);
    zel::Runner::addReportSection(&rideReport);
}
