// A coin of the traffic benchmark (see the header).
#include "app/bench/BenchCoin.h"

#include "app/bench/BenchTraffic.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Contact.h"

using namespace zel;

// Turns the coin by frame time, so 180 gives 3 degrees in a 1/60 s frame, and adds to
// BenchTraffic's shared count when collected.
void BenchCoin::describe(ClassInfo<BenchCoin>& info) { FIELD(info, BenchCoin, spinSpeed); }

void BenchCoin::onFrame() { transform().rotate({0, spinSpeed * world().clock().frameTime(), 0}); }

void BenchCoin::onTriggerEnter(const Contact& other) {
    // The player is recognised by its BenchTraffic component; other objects leave the coin in
    // place.
    if (!other.gameObject->get<BenchTraffic>()) return;
    ++BenchTraffic::coins;
    destroy(gameObject());
}
