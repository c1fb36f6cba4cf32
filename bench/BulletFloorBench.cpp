// The floor: the traffic workload of BenchTraffic written straight on Bullet,
// with nothing of the engine between the loop and the physics. Same sizes,
// lanes, speeds range, steps, groups and masks (player 2; traffic 4, meeting
// the player and traffic; triggers 8, meeting the player only), the coin
// groups made and freed as objects, each coin turned every frame. Enters are
// read from Bullet's own manifolds after each step (one step late, as Bullet
// gives them), and moves and removals wait until the step is over.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "support/FrameStats.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kFrames = 3000;
// Bullet's default filter pairs two objects only when each one's mask holds the other's group. A
// car's mask has no trigger bit and a trigger's mask has no traffic bit, so cars never pair with
// gates or coins.
constexpr int kPlayer = 2, kTraffic = 4, kTrigger = 8;
constexpr double kLanes[4] = {-5, -2.5, 2.5, 5};

enum class Kind { Player, Car, Gate, Coin };

struct Thing {
    Kind kind;
    int group = -1;  // a coin's group
};

// z is the first coin's position. The five coins run from z to z + 12, which is the extent the
// removal test uses.
struct CoinGroup {
    double z;
    std::vector<std::unique_ptr<btCollisionObject>> coins;
};

class Floor {
public:
    explicit Floor(int cars, double spacing) : rng_(12345) {
        world_.setGravity({0, 0, 0});
        // With this off, the step refreshes the boxes of active objects only, so code here that
        // moves or turns an object updates its box itself.
        world_.setForceUpdateAllAabbs(false);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &playerShape_);
        playerShape_.calculateLocalInertia(1, info.m_localInertia);
        info.m_startWorldTransform.setOrigin({0, 1, 0});
        player_ = std::make_unique<btRigidBody>(info);
        // Contacts can push the player but not turn it.
        player_->setAngularFactor(0);
        player_->setActivationState(DISABLE_DEACTIVATION);
        player_->setUserPointer(&playerThing_);
        world_.addRigidBody(player_.get(), kPlayer, -1);
        std::uniform_real_distribution<double> speed(8, 20);
        for (int i = 0; i < cars; ++i) {
            auto& c = cars_.emplace_back();
            btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, &carShape_);
            ci.m_startWorldTransform.setOrigin({kLanes[i % 4], 0.8, 20 + spacing * i});
            c.body = std::make_unique<btRigidBody>(ci);
            c.body->setCollisionFlags(c.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Set before the body is added: addRigidBody puts a static body to sleep unless this
            // state is already in place.
            c.body->setActivationState(DISABLE_DEACTIVATION);
            c.body->setUserPointer(&carThing_);
            // Speeds of 8 to 20 are all below the player's 30, so cars ahead are overtaken and
            // later recycled by moveCar.
            c.speed = speed(rng_);
            world_.addRigidBody(c.body.get(), kTraffic, kPlayer | kTraffic);
        }
        for (int i = 0; i < 30; ++i) {
            // Thirty gates, 20 apart, from z = 10 to z = 590.
            auto& g = gates_.emplace_back(trigger(gateShape_, {0, 1, 10 + 20.0 * i}, &gateThing_));
            world_.addCollisionObject(g.get(), kTrigger, kPlayer);
        }
    }
    // The bodies and triggers are declared after world_, so they are destroyed before it. They
    // must leave the world here, or it would be torn down holding pointers to freed objects.
    ~Floor() {
        for (auto& g : groups_)
            for (auto& c : g.coins) world_.removeCollisionObject(c.get());
        for (auto& g : gates_) world_.removeCollisionObject(g.get());
        for (auto& c : cars_) world_.removeRigidBody(c.body.get());
        world_.removeRigidBody(player_.get());
    }

    void frame() {
        ++step_;
        double pz = player_->getWorldTransform().getOrigin().z();
        // The sideways speed adds up to a swing of about 1.25 each way (1.5 / 60 / 0.02). With its
        // half width of 0.3 the player reaches about 1.55, just short of the inner cars' sides at
        // 2.5 - 0.9 = 1.6.
        player_->setLinearVelocity({1.5 * std::cos(0.02 * step_), 0, 30});
        for (auto& c : cars_) moveCar(c, pz);
        // True on steps 1, 121, 241 and so on, which makes 25 groups in 3000 frames. The player
        // covers about 60 units between two of them.
        if (step_ % 120 == 1) {
            removeGroupsBehind(pz);
            spawnGroup(pz + 100);
        }
        // Zero substeps makes Bullet advance by exactly the time given, once per call, with no
        // leftover time carried over.
        world_.stepSimulation(kDt, 0, kDt);
        collectEnters();
        spinCoins();
    }

    int spawned = 0, removed = 0, hits = 0, coins = 0;
    double playerZ() const { return player_->getWorldTransform().getOrigin().z(); }

private:
    struct Car {
        std::unique_ptr<btRigidBody> body;
        double speed = 0;
    };

    // The object keeps raw pointers to the shape and the Thing, so both must outlive it. Without
    // contact response Bullet still records contacts, but the player passes through.
    std::unique_ptr<btCollisionObject> trigger(btCollisionShape& shape, btVector3 at, Thing* thing) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->getWorldTransform().setOrigin(at);
        o->setUserPointer(thing);
        return o;
    }

    void moveCar(Car& c, double pz) {
        btTransform t = c.body->getWorldTransform();
        btVector3 p = t.getOrigin();
        p.setZ(p.z() + c.speed * kDt);
        // A car over 30 behind the player goes back ahead in a random lane. With the player at
        // 1000, a car below 970 lands between 1380 and 1390.
        if (p.z() < pz - 30) {
            p.setZ(pz + 380 + std::uniform_int_distribution<int>(0, 10)(rng_));
            p.setX(kLanes[std::uniform_int_distribution<int>(0, 3)(rng_)]);
        }
        t.setOrigin(p);
        c.body->getMotionState() ? c.body->getMotionState()->setWorldTransform(t) : c.body->setWorldTransform(t);
        world_.updateSingleAabb(c.body.get());
    }

    void spawnGroup(double z) {
        auto& g = groups_.emplace_back();
        g.z = z;
        for (int i = 0; i < 5; ++i) {
            // The coins hold raw pointers to their Things. Each Thing is allocated separately so
            // that its address survives growth of the vector.
            coinThings_.push_back(std::make_unique<Thing>(Thing{Kind::Coin, spawned}));
            g.coins.push_back(trigger(coinShape_, {0, 1, z + 3.0 * i}, coinThings_.back().get()));
            world_.addCollisionObject(g.coins.back().get(), kTrigger, kPlayer);
        }
        ++spawned;
    }

    void removeGroupsBehind(double pz) {
        // The predicate also takes the coins out of the world, because the erase below frees them.
        // With the player at 200, a group goes once its z is below 168, collected coins or not.
        auto behind = [&](CoinGroup& g) {
            if (g.z + 12 >= pz - 20) return false;
            for (auto& c : g.coins) world_.removeCollisionObject(c.get());
            ++removed;
            return true;
        };
        groups_.erase(std::remove_if(groups_.begin(), groups_.end(), behind), groups_.end());
    }

    // An enter is an object touching the player now that was not in touching_ after the previous
    // step. Touches are gathered first and handled afterwards, since removing a coin also releases
    // its manifolds and would change the list being walked.
    void collectEnters() {
        std::set<const btCollisionObject*> now;
        btDispatcher* d = world_.getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            // A manifold can outlive the touch while the boxes still overlap, so one without
            // contact points does not count.
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            // Bullet may list the pair in either order; after the swap the player, if present, is
            // a.
            if (b == player_.get()) std::swap(a, b);
            if (a != player_.get()) continue;
            auto* t = static_cast<Thing*>(b->getUserPointer());
            if (t->kind == Kind::Gate || t->kind == Kind::Coin) now.insert(b);
        }
        for (const btCollisionObject* o : now)
            if (!touching_.count(o)) enter(const_cast<btCollisionObject*>(o));
        touching_ = std::move(now);
    }

    void enter(btCollisionObject* o) {
        auto* t = static_cast<Thing*>(o->getUserPointer());
        if (t->kind == Kind::Gate) {
            ++hits;
            // 600 is 30 gates at 20 apart, so a gate hit at 10 moves to 610, one place after the
            // last at 590.
            o->getWorldTransform().getOrigin() += btVector3(0, 0, 600);
            world_.updateSingleAabb(o);
            return;
        }
        ++coins;
        for (auto& g : groups_)
            for (auto it = g.coins.begin(); it != g.coins.end(); ++it)
                if (it->get() == o) {
                    world_.removeCollisionObject(o);
                    // The erase frees the coin and invalidates the iterator, so the search must
                    // end here.
                    g.coins.erase(it);
                    return;
                }
    }

    void spinCoins() {
        btQuaternion turn(btVector3(0, 1, 0), 3.14159265358979 * kDt);  // 180 degrees a second
        for (auto& g : groups_)
            for (auto& c : g.coins) {
                btTransform& t = c->getWorldTransform();
                t.setRotation(turn * t.getRotation());
                // Turning changes the box: at 45 degrees a coin's half width grows from 0.5 to
                // about 0.71.
                world_.updateSingleAabb(c.get());
            }
    }

    // The fixed seed gives each run the same speeds and the same sequence of draws for recycled
    // cars.
    std::mt19937_64 rng_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Declared after the four parts it points to, so it is built after them and destroyed before
    // them.
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    // Bullet takes half extents: the player is 0.6 wide, 1.2 high and 2 long.
    btBoxShape playerShape_{{0.3, 0.6, 1.0}};
    btBoxShape carShape_{{0.9, 0.8, 2.0}};
    btBoxShape gateShape_{{3, 2, 1}};
    btBoxShape coinShape_{{0.5, 0.5, 0.5}};
    Thing playerThing_{Kind::Player}, carThing_{Kind::Car}, gateThing_{Kind::Gate};
    std::vector<std::unique_ptr<Thing>> coinThings_;
    std::unique_ptr<btRigidBody> player_;
    std::vector<Car> cars_;
    std::vector<std::unique_ptr<btCollisionObject>> gates_;
    std::vector<CoinGroup> groups_;
    std::set<const btCollisionObject*> touching_;
    int step_ = 0;
};

void BM_BulletFloor(benchmark::State& state) {
    zel::bench::FrameStats stats;
    stats.reserve(kFrames * 4);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration builds a new Floor outside the timing, so it replays the same 3000 frames
        // from the start.
        auto floor = std::make_unique<Floor>(60, 6.5);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) stats.frame([&] { floor->frame(); });
        state.PauseTiming();
        state.counters["spawned"] = floor->spawned;
        state.counters["removed"] = floor->removed;
        state.counters["hits"] = floor->hits;
        state.counters["coins"] = floor->coins;
        state.counters["endZ"] = floor->playerZ();
        floor.reset();
        state.ResumeTiming();
    }
    stats.report(state);
}
BENCHMARK(BM_BulletFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BulletFloorScaling(benchmark::State& state) {
    int cars = static_cast<int>(state.range(0));
    // The stretch stays 390 long, so more cars means denser traffic. At 400 the spacing is 0.975
    // and cars in one lane start 3.9 apart, less than their length of 4, so their boxes overlap.
    Floor floor(cars, 390.0 / cars);
    for (int f = 0; f < 60; ++f) floor.frame();
    zel::bench::FrameStats stats;
    for (auto _ : state) stats.frame([&] { floor.frame(); });
    stats.report(state);
    state.counters["cars"] = cars;
}
BENCHMARK(BM_BulletFloorScaling)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(1500);

}  // namespace
