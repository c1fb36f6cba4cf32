// Registers the behaviours of this folder under the names scene files use,
// one line each, and the ride's section of the run report. Called from
// registerBehaviours() (app/RegisterBehaviours.cpp).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "ride/RideFeel.h"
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

// How evenly the bike advanced per frame while riding (the first second, the
// run-up, left out): each frame's advance against the mean of the second
// around it (so a nitro burst or a brake is not counted as judder), the worst
// and the 99th-percentile departure, and the frames it did not advance; as
// drawn and as stepped, per frame and per second of frame time.
nlohmann::json motionReport() {
    // perSecond: each advance over its frame's time, so a window's uneven
    // frame pacing is not taken for judder.
    auto figures = [](const std::vector<double>& z, bool perSecond) {
        std::vector<double> a;
        const std::vector<double>& dt = RunFigures::frameTimes;
        for (std::size_t i = 61; i < z.size(); ++i)
            a.push_back((z[i] - z[i - 1]) / (perSecond && dt[i] > 0 ? dt[i] : 1.0));
        constexpr std::size_t kHalf = 30;
        std::vector<double> dev;
        double sum = 0;
        int still = 0;
        for (std::size_t i = kHalf; i + kHalf < a.size(); ++i) {
            double mean = 0;
            for (std::size_t k = i - kHalf; k <= i + kHalf; ++k) mean += a[k] / (2 * kHalf + 1);
            if (a[i] <= 0) ++still;
            sum += a[i];
            if (mean > 0) dev.push_back(std::abs(a[i] - mean) / mean);
        }
        std::sort(dev.begin(), dev.end());
        nlohmann::json j = {{"frames", dev.size()}, {"stillFrames", still}};
        j["meanAdvance"] = dev.empty() ? 0 : sum / static_cast<double>(dev.size());
        j["worstDeviation"] = dev.empty() ? 0 : dev.back();
        j["p99Deviation"] = dev.empty() ? 0 : dev[dev.size() * 99 / 100];
        return j;
    };
    return {{"drawn", figures(RunFigures::drawnZ, false)},
            {"stepped", figures(RunFigures::steppedZ, false)},
            {"drawnPerSecond", figures(RunFigures::drawnZ, true)},
            {"steppedPerSecond", figures(RunFigures::steppedZ, true)}};
}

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
    r["motion"] = motionReport();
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
    ZEL_REGISTER(RideFeel);
    zel::Runner::addReportSection(&rideReport);
}
