// A road trigger of the traffic benchmark (see the header).
#include "app/bench/BenchGate.h"

#include "app/bench/BenchTraffic.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Contact.h"

using namespace zel;

void BenchGate::describe(ClassInfo<BenchGate>& info) { FIELD(info, BenchGate, moveBy); }

void BenchGate::onTriggerEnter(const Contact& other) {
    if (!other.gameObject->get<BenchTraffic>()) return;
    ++BenchTraffic::hits;
    // Contacts are dispatched after the step, so the move lands before the next one.
    transform().translate({0, 0, moveBy}, true);
}
