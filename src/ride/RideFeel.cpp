// The crash show and the speed effects; see RideFeel.h. Driven by its own
// onLateFrame (after the chase camera placed itself) and by the bike's
// gameEnded. Its numbers are fixed tables, never the game's random source, so
// a seeded run draws exactly what it drew without it.
#include "ride/RideFeel.h"

#include <algorithm>
#include <cmath>

#include "menus/MoreSettings.h"
#include "menus/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "ride/GamePlayController.h"
#include "ride/playerBIKEControl.h"

namespace {
constexpr double kGravity = 22.0;  // a little more than real: the show is short
constexpr double kSlideFriction = 7.0;

zel::GameObject* child(zel::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (zel::Transform* c : parent->transform().children())
        if (c->gameObject().name() == name) return &c->gameObject();
    return nullptr;
}

// Every renderer of the subtree on or off (the run's own parts, hidden while their copies fly).
void showRenderers(zel::GameObject& obj, bool on) {
    for (const auto& b : obj.behaviours())
        if (auto* r = dynamic_cast<zel::MeshRenderer*>(b.get())) r->setEnabled(on);
    for (zel::Transform* c : obj.transform().children()) showRenderers(c->gameObject(), on);
}

// A fixed spread in -1..1 for spark i, axis k.
double spread(int i, int k) {
    return std::sin(12.9898 * (i + 1) + 78.233 * (k + 1)) * 0.5 + std::cos(4.1 * i * (k + 2)) * 0.5;
}
}  // namespace

bool RideFeel::motionEffects() { return !MoreSettings::reducedMotion(); }

void RideFeel::describe(zel::ClassInfo<RideFeel>& info) {
    FIELD(info, RideFeel, cruiseLines);
    FIELD(info, RideFeel, nitroLines);
    FIELD(info, RideFeel, glass);
    FIELD(info, RideFeel, scrapeSound);
    FIELD(info, RideFeel, nitroFieldOfView);
    FIELD(info, RideFeel, fieldOfViewRate);
    FIELD(info, RideFeel, lineScroll);
    FIELD(info, RideFeel, sparks);
    STATE(info, RideFeel, fovOffset);
    STATE(info, RideFeel, shown);
}

void RideFeel::onEnable() {
    crashSub_ = playerBIKEControl::gameEnded.subscribe([this] { crashShow(); });
}

void RideFeel::onDisable() { crashSub_.reset(); }

void RideFeel::onLateFrame() {
    double dt = world().clock().frameTime();
    speedFeel(dt);
    throwPieces(dt);
    if (flash > 0 && motionEffects())
        if (zel::GameObject* g = glass.get(); g && g->activeInHierarchy()) {
            // The glass goes white for an instant, then back to its own tint.
            zel::Tweens::of(world()).colorFrom(*g, {1, 1, 1, 0.85f}, {.time = flash});
            flash = 0;
        }
}

// --- speed ---------------------------------------------------------------------

void RideFeel::speedFeel(double dt) {
    const bool riding = !GamePlayController::isGameEnded;
    const bool nitro = riding && playerBIKEControl::isUsingNitrous;
    double target = motionEffects() && nitro ? nitroFieldOfView : 0.0;
    fovOffset += (target - fovOffset) * std::min(1.0, fieldOfViewRate * dt);
    if (zel::Camera* cam = zel::Camera::main(world())) cam->drawFieldOfViewOffset = static_cast<float>(fovOffset);
    if (zel::GameObject* c = cruiseLines.get()) {
        bool on = motionEffects() && riding;
        if (c->activeSelf() != on) c->setActive(on);
    }
    lineOffset += dt * lineScroll * (nitro ? 2.2 : 1.0);
    lineOffset -= std::floor(lineOffset);
    stream(cruiseLines.get(), lineOffset);
    // The bike shows and hides these by its own rule; only their drawing is ours.
    if (zel::GameObject* n = nitroLines.get()) {
        showRenderers(*n, motionEffects());
        stream(n, lineOffset * 1.5);
    }
}

// The lines' shared material moves (only these quads use it), so they stay one batch.
void RideFeel::stream(zel::GameObject* lines, double offset) {
    if (!lines || !lines->activeInHierarchy()) return;
    for (zel::Transform* c : lines->transform().children())
        if (auto* r = c->gameObject().get<zel::MeshRenderer>())
            if (zel::Material* m = r->sharedMaterial(0))
                m->setTextureOffset("_MainTex", {0, static_cast<float>(offset)});
}

// --- the crash -----------------------------------------------------------------

zel::GameObject* RideFeel::looseCopy(const zel::GameObject& part, const char* name) {
    zel::GameObject& copy = world().createObject(name);
    copy.setLayer(part.layer());
    zel::Vec3 p;
    zel::Quat q;
    zel::Tweens::of(world()).drawPose(part.transform(), p, q);
    copy.transform().setPosition(p);
    copy.transform().setRotation(q);
    copy.transform().setLocalScale(part.transform().lossyScale());
    auto copyRenderers = [](const zel::GameObject& from, zel::GameObject& to) {
        for (const auto& b : from.behaviours())
            if (auto* r = dynamic_cast<zel::MeshRenderer*>(b.get()); r && r->enabled()) {
                auto* m = to.add<zel::MeshRenderer>();
                m->mesh = r->mesh;
                m->materials = r->materials;
            }
    };
    copyRenderers(part, copy);
    for (zel::Transform* c : part.transform().children()) {
        const zel::GameObject& from = c->gameObject();
        if (!from.activeSelf()) continue;
        zel::GameObject& to = world().createObject(from.name(), &copy);
        to.setLayer(from.layer());
        to.transform().setLocalPosition(c->localPosition());
        to.transform().setLocalRotation(c->localRotation());
        to.transform().setLocalScale(c->localScale());
        copyRenderers(from, to);
    }
    return &copy;
}

void RideFeel::crashShow() {
    if (shown) return;
    shown = true;
    flash = 0.35;
    zel::GameObject* bike = world().findByTag("Player");
    zel::GameObject* model = child(bike, "Model");
    if (!model) return;
    const double side = bike->transform().position().x > 0 ? -1.0 : 1.0;  // falls towards the road's middle
    if (zel::GameObject* rider = child(model, "Rider")) {
        // Thrown up and over the bars, turning head over heels.
        zel::GameObject* c = looseCopy(*rider, "CrashRider");
        showRenderers(*rider, false);
        Piece p{c, {1.4 * side, 6.5, 11.0}, {560, 20 * side, 90 * side}, 0.3, 2.4, 0, false};
        p.rests = true;  // face down along the road, turned a little
        p.rest = zel::Quat::fromEuler({88, 25 * side, 0});
        pieces_.push_back(p);
    }
    zel::GameObject* frame = child(model, "Frame");
    zel::GameObject* front = child(model, "FrontWheel");
    if (frame && front) {
        // The front of the bike slides on and goes down on its side; the tail
        // flies off by the bike's own rule.
        zel::GameObject* c = looseCopy(*frame, "CrashBike");
        zel::GameObject* w = looseCopy(*front, "FrontWheel");
        w->transform().setParent(&c->transform(), true);
        showRenderers(*frame, false);
        showRenderers(*front, false);
        pieces_.push_back({c, {0.8 * side, 0, 8.0}, {0, 35 * side, 0}, 0, 2.0, 80 * side, false});
    }
    zel::Vec3 at = bike->transform().position() + zel::Vec3{0, 0.25, 0.6};
    for (int i = 0; i < sparks; ++i) {
        zel::GameObject& s = world().createObject("Spark");
        s.setLayer(bike->layer());
        s.transform().setPosition(at + zel::Vec3{0.3 * spread(i, 0), 0, 0.2 * spread(i, 1)});
        s.transform().setLocalScale({0.09, 0.09, 0.3});
        auto* r = s.add<zel::MeshRenderer>();
        r->mesh = "box";
        r->materials = {"ride.spark"};
        zel::Vec3 v{6.0 * spread(i, 2), 3.0 + 4.0 * std::abs(spread(i, 3)), 3.0 + 3.0 * spread(i, 4)};
        pieces_.push_back({&s, v, {0, 0, 0}, 0.05, 0.35 + 0.35 * std::abs(spread(i, 5)), 0, true});
    }
}

// With the game's sound setting, as every other sound of the run.
void RideFeel::scrape() {
    zel::GameObject* g = scrapeSound.get();
    auto* source = g ? g->get<zel::AudioSource>() : nullptr;
    if (source && SavedKeys::Sound.get() != 0) source->play();
}

// Loose copies fall, bounce low, slide to a stop; sparks shrink away.
void RideFeel::throwPieces(double dt) {
    if (dt <= 0) return;
    for (Piece& p : pieces_) {
        zel::GameObject* g = p.object.get();
        if (!g || p.life <= 0) continue;
        p.life -= dt;
        zel::Transform& t = g->transform();
        zel::Vec3 at = t.position() + p.velocity * dt;
        p.velocity.y -= kGravity * dt;
        if (at.y < p.ground) {
            at.y = p.ground;
            p.velocity.y = p.velocity.y < -3 ? -p.velocity.y * 0.3 : 0;  // one low bounce, then it lies
            p.spin = p.spin * 0.55;
        }
        if (at.y <= p.ground + 1e-6) {
            // On the road: friction slows it to a stop.
            double speed = std::hypot(p.velocity.x, p.velocity.z);
            double keep = speed > 0 ? std::max(0.0, speed - kSlideFriction * dt) / speed : 0;
            p.velocity.x *= keep;
            p.velocity.z *= keep;
            p.spin = p.spin * std::max(0.0, 1 - 2.5 * dt);
        }
        t.setPosition(at);
        zel::Quat q = t.rotation();
        if (p.lean != 0) {
            double step = std::clamp(p.lean, -240 * dt, 240 * dt);
            q = zel::Quat::angleAxis(step, zel::Vec3::forward()) * q;
            p.lean -= step;
            if (p.lean == 0) scrape();  // it hits the road on its side
        }
        double rate = p.spin.length();
        if (rate > 1e-6) q = zel::Quat::angleAxis(rate * dt, p.spin / rate) * q;
        if (p.rests && p.velocity.y == 0 && at.y <= p.ground + 1e-6) q = zel::slerp(q, p.rest, std::min(1.0, 6.0 * dt));
        t.setRotation(q.normalized());
        if (p.spark) {
            double k = std::max(0.0, p.life / 0.7);
            t.setLocalScale({0.09 * k, 0.09 * k, 0.3 * k});
            if (p.life <= 0) g->setActive(false);
        }
    }
}
