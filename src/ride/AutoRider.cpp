// The autoplay bot (see the header). Perception is from object positions and
// collider sizes frame to frame; speeds are estimated from how far things
// moved. Input goes through zel::ScriptedInput like a scenario script's.
#include "ride/AutoRider.h"
#include "ride/RunFigures.h"
#include "ride/RunReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/picking/Picking.h"
#include "ride/GamePlayController.h"
#include "ride/NitrousIndicator.h"

namespace {

constexpr double kRoadEdge = 7.0;  // the bot keeps inside the bike's limits with a margin
constexpr double kCandidateStep = 0.5;
constexpr double kBikeHalfWidth = 0.45;
constexpr double kBikeHalfLength = 1.1;
constexpr double kSideMargin = 0.75;  // lateral room kept from a vehicle's side
constexpr double kSteerDeadband = 0.35;
constexpr double kLateralSpeed = 9.0;  // a careful guess of how fast the bike moves across

}  // namespace

void AutoRider::describe(zel::ClassInfo<AutoRider>& info) {
    STATIC(info, AutoRider, enabled);
    FIELD(info, AutoRider, lookAhead);
    FIELD(info, AutoRider, clearAhead);
    FIELD(info, AutoRider, nitroFloor);
    STATIC(info, AutoRider, steerPresses);
    STATIC(info, AutoRider, nitroBursts);
    STATIC(info, AutoRider, brakes);
    STATIC(info, AutoRider, rideFor);
}

void AutoRider::onFrame() {
    // A replay rides on its recorded input; the bot would take the controls from it.
    if (!enabled || stopped_ || RunReplay::playing) return;
    zel::Input& input = zel::Input::of(world());
    if (!input.scripted()) {
        // In a window the bot takes the controls over from the devices.
        zel::Log::debug("AutoRider: autoplay takes over the controls");
        input.setBackend(std::make_unique<zel::ScriptedInput>());
    }
    zel::ScriptedInput* in = input.scripted();
    if (!in) return;
    // The run is over once the cracked screen is up: let everything go and watch.
    bool rideOver = rideFor > 0 && world().clock().time() - RunFigures::runStartTime >= rideFor;
    if (GamePlayController::isGameEnded || rideOver) {
        letGo(*in);
        stopped_ = true;
        return;
    }
    zel::GameObject* bike = world().findByTag("Player");
    double dt = world().clock().frameTime();
    if (!bike || dt <= 0) return;
    zel::Vec3 p = bike->transform().position();
    if (haveLast_) {
        lateral_ = 0.7 * lateral_ + 0.3 * (p.x - lastX_) / dt;
        forward_ = 0.8 * forward_ + 0.2 * (p.z - lastZ_) / dt;
    }
    lastX_ = p.x;
    lastZ_ = p.z;
    haveLast_ = true;
    look(p, dt);
    double target = chooseTarget(p);
    steerTowards(*in, target, p);

    double freeHere = laneScore(p.x, p);
    bool blocked = freeHere < 1.2 && laneScore(target, p) < 1.2;
    key(*in, "Down", blocked, brakeHeld_);
    bool wantNitro = !blocked && freeHere >= clearAhead && nitroShown() > (nitroHeld_ ? nitroFloor : 2 * nitroFloor);
    bool wasNitro = nitroHeld_;
    key(*in, "Up", wantNitro, nitroHeld_);
    if (nitroHeld_ && !wasNitro) ++nitroBursts;
}

// Every vehicle on the road with its footprint and estimated speed, and the
// coins and pickups ahead.
void AutoRider::look(const zel::Vec3& bike, double dt) {
    vehicles_.clear();
    tracksNext_.clear();
    world().forEachWithTag("trafficCar", [&](zel::GameObject& obj) {
        zel::GameObject* v = &obj;
        const zel::Vec3 at = v->transform().position();
        if (at.z + 20 < bike.z) return;  // well behind: no longer a concern
        Seen s;
        s.handle = v->handleIndex();
        s.x = at.x;
        s.z = at.z;
        auto* box = v->get<zel::BoxCollider>();
        zel::Vec3 size = box ? zel::scale(box->size, v->transform().lossyScale()) : zel::Vec3{2.6, 1.6, 4.5};
        // Turned round or not, a box across the road: take the larger extent along z.
        zel::Vec3 along = v->transform().rotation() * zel::Vec3{size.x, 0, size.z};
        s.halfWidth = std::abs(along.x) / 2;
        s.halfLength = std::abs(along.z) / 2;
        for (const Track& t : tracks_)
            if (t.handle == s.handle) s.speed = (s.z - t.z) / dt;
        tracksNext_.push_back({s.handle, s.z});
        vehicles_.push_back(s);
    });
    std::swap(tracks_, tracksNext_);
    prizes_.clear();
    world().forEachWithTag("coin", [&](zel::GameObject& c) {
        zel::Vec3 at = c.transform().position();
        if (at.z > bike.z && at.z < bike.z + 90) prizes_.push_back(at);
    });
    for (const char* name : {"Magnet", "InstantNitrous"})
        if (zel::GameObject* pick = world().findByName(name)) {
            zel::Vec3 at = pick->transform().position();
            if (at.z > bike.z && at.z < bike.z + 120) prizes_.push_back(at);
        }
}

// Seconds until the bike, riding at x, would run into the vehicle (infinite if never).
double AutoRider::closingTime(const Seen& v, double x, const zel::Vec3& bike) const {
    if (std::abs(x - v.x) >= v.halfWidth + kBikeHalfWidth + kSideMargin) return std::numeric_limits<double>::infinity();
    double gap = (v.z - v.halfLength) - (bike.z + kBikeHalfLength);
    if (gap < 0 && v.z + v.halfLength > bike.z - kBikeHalfLength) return 0;  // alongside already
    if (gap < 0) return std::numeric_limits<double>::infinity();             // behind the bike
    double closing = std::max(forward_, 1.0) - v.speed;
    return closing > 0.1 ? gap / closing : std::numeric_limits<double>::infinity();
}

// How long a lane stays free at x, counting the time to get there sideways.
double AutoRider::laneScore(double x, const zel::Vec3& bike) const {
    double best = 60.0;
    double lo = std::min(x, bike.x), hi = std::max(x, bike.x);
    double reach = (hi - lo) / kLateralSpeed + 0.25;
    for (const Seen& v : vehicles_) {
        best = std::min(best, closingTime(v, x, bike));
        // Crossing a vehicle's lane on the way there is only safe if it is still far
        // off by then (a lane the bike is in already is no crossing: leaving it helps).
        bool inItsLane = std::abs(v.x - bike.x) < v.halfWidth + kBikeHalfWidth;
        if (!inItsLane && v.x + v.halfWidth > lo && v.x - v.halfWidth < hi) {
            double t = closingTime(v, v.x, bike);
            if (t < reach + 0.6) best = std::min(best, t);
        }
    }
    return best;
}

double AutoRider::chooseTarget(const zel::Vec3& bike) {
    double bestX = bike.x, bestScore = -std::numeric_limits<double>::infinity();
    for (double x = -kRoadEdge; x <= kRoadEdge + 1e-9; x += kCandidateStep) {
        double free = laneScore(x, bike);
        double score = std::min(free, static_cast<double>(lookAhead)) * 10.0 - std::abs(x - bike.x) * 0.6;
        for (const zel::Vec3& prize : prizes_)
            if (std::abs(prize.x - x) < 0.9) score += free >= lookAhead ? 2.5 : 0.0;
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

void AutoRider::steerTowards(zel::ScriptedInput& in, double target, const zel::Vec3& bike) {
    // Steering eases in and out, so aim where the drift will take the bike.
    double predicted = bike.x + lateral_ * 0.3;
    double error = target - predicted;
    Steer want = error > kSteerDeadband ? Steer::Right : (error < -kSteerDeadband ? Steer::Left : Steer::None);
    if (want == held_) return;
    // One pointer: a change lets go of the held button, and the next frame presses the other.
    press(in, held_ != Steer::None ? Steer::None : want);
}

void AutoRider::press(zel::ScriptedInput& in, Steer s) {
    const char* name = (s == Steer::None ? held_ : s) == Steer::Left ? "LeftMove" : "RightMove";
    zel::GameObject* button = world().findByName(name);
    double x = 0, y = 0;
    if (!button || !zel::screenPointOf(world(), *button, x, y)) {
        zel::Log::errorOnce(std::string("AutoRider.button.") + name,
                            std::string("AutoRider: cannot see the ") + name + " button");
        return;
    }
    if (s == Steer::None) {
        in.pointerUp(x, y);  // released over the button it held, which clears its flag
        held_ = Steer::None;
        return;
    }
    in.pointerDown(x, y);
    held_ = s;
    ++steerPresses;
}

void AutoRider::key(zel::ScriptedInput& in, const char* name, bool down, bool& held) {
    if (down == held) return;
    if (down) in.keyDown(name);
    else in.keyUp(name);
    held = down;
    if (down && name == std::string("Down")) ++brakes;
}

// The amount the nitro gauge holds (and shows).
float AutoRider::nitroShown() const { return NitrousIndicator::NitrousCount; }

void AutoRider::letGo(zel::ScriptedInput& in) {
    if (held_ != Steer::None) press(in, Steer::None);
    key(in, "Up", false, nitroHeld_);
    key(in, "Down", false, brakeHeld_);
}
