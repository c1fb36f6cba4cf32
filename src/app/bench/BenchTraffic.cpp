// The traffic benchmark's driver (see the header).
#include "app/bench/BenchTraffic.h"

#include <cmath>

#include "app/bench/BenchCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Clock.h"

using namespace zel;

namespace {
constexpr double kLanes[4] = {-5, -2.5, 2.5, 5};
constexpr double kCoinsAhead = 100;  // a group starts this far in front of the player
constexpr double kCoinsLength = 12;  // its first to its last coin
constexpr double kCoinsBehind = 20;  // removed once its end is this far behind
}  // namespace

void BenchTraffic::describe(ClassInfo<BenchTraffic>& info) {
    FIELD(info, BenchTraffic, carTemplate);
    FIELD(info, BenchTraffic, gateTemplate);
    FIELD(info, BenchTraffic, coinsTemplate);
    FIELD(info, BenchTraffic, cars);
    FIELD(info, BenchTraffic, spacing);
    FIELD(info, BenchTraffic, gates);
    FIELD(info, BenchTraffic, stepsPerSecond);
    STATE(info, BenchTraffic, step);
    STATIC(info, BenchTraffic, Instance);
    STATIC(info, BenchTraffic, spawned);
    STATIC(info, BenchTraffic, removed);
    STATIC(info, BenchTraffic, hits);
    STATIC(info, BenchTraffic, coins);
}

std::string BenchTraffic::contentFault() const {
    if (!carTemplate || !gateTemplate || !coinsTemplate) return "carTemplate, gateTemplate and coinsTemplate set";
    if (stepsPerSecond <= 0) return "stepsPerSecond > 0";
    return {};
}

double BenchTraffic::laneX(int lane) { return kLanes[lane & 3]; }

double BenchTraffic::playerZ() { return Instance ? Instance->transform().position().z : 0.0; }

void BenchTraffic::onWake() {
    Instance = this;
    spawned = removed = hits = coins = 0;
    world().clock().setFixedStep(1.0 / stepsPerSecond);
}

void BenchTraffic::onEnable() {
    // Speeds are drawn in car order, so a seed gives the same traffic.
    for (int i = 0; i < cars; ++i) {
        GameObject* car =
            instantiate(*carTemplate, {laneX(i), 0.8, 20 + static_cast<double>(spacing) * i}, Quat::identity());
        if (auto* c = car->get<BenchCar>()) c->speed = static_cast<float>(Random::rangeF(8, 20));
    }
    for (int i = 0; i < gates; ++i) instantiate(*gateTemplate, {0, 1, 10 + 20.0 * i}, Quat::identity());
}

void BenchTraffic::onPhysicsStep() {
    ++step;
    if (auto* body = get<RigidBody>()) body->setVelocity({1.5 * std::cos(0.02 * step), 0, 30});
    if (step % 120 == 1) {
        double z = transform().position().z;
        removeCoinsBehind(z);
        spawnCoins(z + kCoinsAhead);
    }
}

void BenchTraffic::onDestroy() {
    // The next scene runs at the game's own step again.
    world().clock().setFixedStep(Clock::kFixedStep);
}

void BenchTraffic::spawnCoins(double z) {
    instantiate(*coinsTemplate, {0, 1, z}, Quat::identity());
    ++spawned;
}

void BenchTraffic::removeCoinsBehind(double z) {
    world().forEachWithTag(kCoinsTag, [&](GameObject& group) {
        if (group.transform().position().z + kCoinsLength < z - kCoinsBehind) {
            destroy(group);
            ++removed;
        }
    });
}
