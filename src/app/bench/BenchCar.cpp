// A car of the traffic benchmark (see the header).
#include "app/bench/BenchCar.h"

#include "app/bench/BenchTraffic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

using namespace zel;

// Drives one car forward each physics step and recycles it around the player's position, so the
// traffic never needs new cars.
void BenchCar::describe(ClassInfo<BenchCar>& info) { FIELD(info, BenchCar, speed); }

void BenchCar::onPhysicsStep() {
    Vec3 p = transform().position();
    p.z += speed * world().clock().fixedStep();
    double player = BenchTraffic::playerZ();
    // With the player at z 100, a car below 70 reappears between 480 and 490.
    if (p.z < player - 30) {
        p.z = player + 380 + Random::range(0, 10);
        p.x = BenchTraffic::laneX(Random::range(0, 3));
    }
    transform().setPosition(p);
}
