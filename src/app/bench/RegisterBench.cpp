// The traffic benchmark scene's behaviours, one line each, and its figures in
// the run report (`bench.spawned`, `removed`, `hits`, `coins`, `endZ`).
#include "app/bench/RegisterBench.h"

#include <nlohmann/json.hpp>

#include "app/bench/BenchCar.h"
#include "app/bench/BenchCoin.h"
#include "app/bench/BenchFollow.h"
#include "app/bench/BenchGate.h"
#include "app/bench/BenchTraffic.h"
#include "platform/app/Runner.h"
#include "platform/core/BehaviourRegistry.h"

namespace {

void benchReport(zel::World&, nlohmann::json& r) {
    if (!BenchTraffic::Instance) return;
    r["bench"] = {{"spawned", BenchTraffic::spawned},
                  {"removed", BenchTraffic::removed},
                  {"hits", BenchTraffic::hits},
                  {"coins", BenchTraffic::coins},
                  {"endZ", BenchTraffic::playerZ()}};
}

}  // namespace

void registerBenchBehaviours() {
    ZEL_REGISTER(BenchTraffic);
    ZEL_REGISTER(BenchCar);
    ZEL_REGISTER(BenchGate);
    ZEL_REGISTER(BenchCoin);
    ZEL_REGISTER(BenchFollow);
    zel::Runner::addReportSection(&benchReport);
}
