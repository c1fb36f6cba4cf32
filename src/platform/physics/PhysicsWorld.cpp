// The physics world: registration of colliders and bodies, the step (bodies,
// dynamics, exact pair tests on the boxes where they now are), dispatch of
// contacts and triggers, and ray casts.
#include "platform/physics/PhysicsWorld.h"
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Dynamics.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tweens.h"

namespace zel {

namespace {
// Broad-phase boxes are this much larger on every side, so a resting solid
// pair that the solver holds a hair apart stays one contact.
constexpr double kAabbMargin = 0.01;
// A solid pair already touching lasts until its gap reaches 0.02, while a new one needs a real
// overlap (gap below 0). This equals two kAabbMargin, one from each box, so the broad phase still
// reports resting pairs up to that gap; change the two together.
constexpr double kSolidSlop = 0.02;

// Contact is the start of a solid pair, Enter and Exit the two ends of a trigger pair.
enum class Kind : std::uint8_t { Contact, Enter, Exit };

struct ColliderSlot {
    BoxCollider* collider = nullptr;
    Vec3 lo, hi;    // the box's world bounds, kAabbMargin included
    int body = -1;  // body slot, or -1 when static
    Obb box;
    Dynamics::Filter filter;
    bool trigger = false;
    bool inDynamics = false;  // a static solid box in the dynamics world
    // Box, trigger flag or proxy new since the last pair tests: a pair of two
    // colliders that did not change keeps the result it had.
    bool changed = true;
    int set = -1;  // the Impl::sets entry listing it (kept when the slot is emptied)
};

struct BodySlot {
    RigidBody* body = nullptr;
    Vec3 lastPosition;
    Quat lastRotation;
    std::vector<Dynamics::Part> parts;
    Dynamics::Filter filter;
    int solids = 0;          // its solid colliders
    Vec3 lo, hi;             // their bounds this step (bodies the dynamics may take)
    double travel = 0;       // how far it may go this step
    bool candidate = false;  // simulated, or masks meeting a simulated body's
    bool inStep = false;     // taken by this step's dynamics (kept: the reach has two sides)
    bool inDynamics = false;
};

struct SimulatedBody {
    Dynamics::Filter filter;
    Vec3 lo, hi;
    double travel;
    std::size_t slot;
};

struct Pair {
    // The fixed order a < b gives a pair one form whichever way Bullet reports it; the ordering
    // below ignores `trigger`, so a pair stays the same pair when that flag changes.
    std::uint32_t a, b;  // collider slots, a < b
    bool trigger;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

// Holds Refs and not pointers, since a callback earlier in the dispatch may cause these objects to
// be freed.
struct Event {
    Kind kind;
    Ref<BoxCollider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    Vec3 point;
};

void place(ColliderSlot& s) {
    Vec3 h = s.box.aabbHalf() + Vec3{kAabbMargin, kAabbMargin, kAabbMargin};
    s.lo = s.box.center - h;
    s.hi = s.box.center + h;
}

Vec3 overlapMiddle(const Obb& a, const Obb& b) {
    Vec3 ha = a.aabbHalf(), hb = b.aabbHalf();
    auto mid = [](double ca, double ea, double cb, double eb) {
        return (std::max(ca - ea, cb - eb) + std::min(ca + ea, cb + eb)) * 0.5;
    };
    return {mid(a.center.x, ha.x, b.center.x, hb.x), mid(a.center.y, ha.y, b.center.y, hb.y),
            mid(a.center.z, ha.z, b.center.z, hb.z)};
}
}  // namespace

struct PhysicsWorld::Impl {
    std::vector<ColliderSlot> colliders;
    // The broad phase. Colliders are listed by what they meet: one set for
    // each group and mask, with a body or without. Only two sets whose masks
    // agree, not both without a body, are swept against each other, so the
    // triggers along a road are looked at only from the rider, never among
    // themselves or against the traffic. Each set keeps its slots in order of
    // their boxes' low z (the road runs along z), sorted by insertion from
    // step to step, as the boxes barely change places.
    struct Set {
        Dynamics::Filter filter;
        bool bodied = false;
        std::vector<int> slots;
    };
    std::vector<Set> sets;
    // Lists made at the load for sets that first appear later (the traffic's
    // masks, say, before the first vehicle comes).
    std::vector<std::vector<int>> spareLists;
    std::vector<Pair> meeting;  // the pairs whose bounds meet, this step
    std::vector<int> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    // One past the last slot in use: the step's walks stop there (the slots
    // made ahead, and those freed at the end, are empty).
    std::size_t colliderEnd = 0, bodyEnd = 0;
    std::span<ColliderSlot> liveColliders() { return {colliders.data(), colliderEnd}; }
    std::span<BodySlot> liveBodies() { return {bodies.data(), bodyEnd}; }
    void slotTaken(std::size_t& end, int slot) { end = std::max(end, static_cast<std::size_t>(slot) + 1); }
    void slotsFreed() {
        while (colliderEnd > 0 && !colliders[colliderEnd - 1].collider) --colliderEnd;
        while (bodyEnd > 0 && !bodies[bodyEnd - 1].body) --bodyEnd;
    }
    std::vector<Pair> touching, next;
    std::vector<Event> events;
    std::unique_ptr<Dynamics> dynamics;
    std::vector<SimulatedBody> simulated;  // this step's simulated bodies' masks and bounds
    bool bindDirty = false;

    // Static against static, two boxes of one body, and masks that disagree: never tested.
    bool pairWanted(int i, int j) const {
        const ColliderSlot& a = colliders[static_cast<std::size_t>(i)];
        const ColliderSlot& b = colliders[static_cast<std::size_t>(j)];
        if (a.body < 0 && b.body < 0) return false;
        if (a.body == b.body) return false;
        return a.filter.agreesWith(b.filter);
    }

    void sweepAndPrune();
    void sortIntoSets();
    int setFor(const ColliderSlot& s);
    void sweepSet(const Set& set);
    void sweepSets(const Set& p, const Set& q);
    void meet(std::uint32_t i, std::uint32_t j) {
        const ColliderSlot& a = colliders[i];
        const ColliderSlot& b = colliders[j];
        if (a.lo.x > b.hi.x || b.lo.x > a.hi.x || a.lo.y > b.hi.y || b.lo.y > a.hi.y) return;
        if (!pairWanted(static_cast<int>(i), static_cast<int>(j))) return;
        meeting.push_back({std::min(i, j), std::max(i, j), false});
    }
    // Ends every pair of this collider, silently.
    void forgetPairs(int slot) {
        auto u = static_cast<std::uint32_t>(slot);
        std::erase_if(touching, [u](const Pair& p) { return p.a == u || p.b == u; });
    }
    bool wasTouching(std::uint32_t a, std::uint32_t b) const {
        return std::binary_search(touching.begin(), touching.end(), Pair{a, b, false});
    }
    // Room for the pairs and events a scene of this many colliders makes, in
    // both pair lists (they swap every step), so a steady step never grows one.
    void reservePairs(std::size_t colliderCount) {
        std::size_t n = std::max<std::size_t>(64, 2 * colliderCount);
        for (auto* list : {&touching, &next, &meeting})
            if (list->capacity() < n) list->reserve(n);
        if (events.capacity() < n) events.reserve(n);
    }
    // Empties a body slot, keeping its parts' room for the next body.
    void clearBody(int slot) {
        BodySlot& s = bodies[static_cast<std::size_t>(slot)];
        std::vector<Dynamics::Part> parts = std::move(s.parts);
        parts.clear();
        s = BodySlot{};
        s.parts = std::move(parts);
    }
    // Room for what a scene of this size adds as it plays (slots, free lists,
    // pair lists, Bullet's entries), so a body or collider appearing mid-run
    // takes what is there.
    void reserveFor(std::size_t colliderCount, std::size_t bodyCount) {
        std::size_t c = std::max<std::size_t>(64, 2 * colliderCount), b = std::max<std::size_t>(32, 2 * bodyCount);
        colliders.reserve(c);
        freeColliders.reserve(c);
        sets.reserve(16);
        for (auto& set : sets) set.slots.reserve(c);
        spareLists.reserve(8);
        while (spareLists.size() < 8) spareLists.emplace_back().reserve(c);
        bodies.reserve(b);
        freeBodies.reserve(b);
        for (auto& body : bodies) body.parts.reserve(4);  // the loaded scene's bodies too
        // Slots made ahead are taken lowest first, after any freed one, as
        // slots made at need would be.
        std::size_t made = bodies.size();
        if (made < b) {
            bodies.resize(b);
            std::vector<int> ahead;
            ahead.reserve(b);
            for (std::size_t i = b; i-- > made;) {
                bodies[i].parts.reserve(4);
                ahead.push_back(static_cast<int>(i));
            }
            ahead.insert(ahead.end(), freeBodies.begin(), freeBodies.end());
            freeBodies.swap(ahead);
        }
        reservePairs(colliderCount);
        simulated.reserve(b);
        if (dynamics) dynamics->reserve(static_cast<int>(b), static_cast<int>(c));
    }
    RigidBody* bodyOf(const ColliderSlot& s) const {
        return s.body >= 0 ? bodies[static_cast<std::size_t>(s.body)].body : nullptr;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld& PhysicsWorld::of(World& world) { return world.requireModule<PhysicsWorld>(); }

// Colliders and bodies may outlive this world; clearing their back pointers keeps a later
// onDisable from calling into it.
PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders)
        if (c.collider) c.collider->physics_ = nullptr, c.collider->slot_ = -1;
    for (auto& b : impl_->bodies)
        if (b.body) b.body->physics_ = nullptr, b.body->slot_ = -1;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size() - impl_->freeColliders.size(); }

// --- registration ----------------------------------------------------------------

namespace {
template <class Slot>
int takeSlot(std::vector<Slot>& slots, std::vector<int>& freeList) {
    // The slot freed last is reused first. Growing the list may move it, so callers take their
    // reference only after this call.
    if (!freeList.empty()) {
        int s = freeList.back();
        freeList.pop_back();
        return s;
    }
    slots.emplace_back();
    return static_cast<int>(slots.size()) - 1;
}
}  // namespace

// The nearest registered body wins. Registration is tested through physics_, so a body that has
// left this world no longer claims the colliders below it.
int PhysicsWorld::bodySlotAbove(const BoxCollider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& b : t->gameObject().behaviours())
            if (auto* rb = dynamic_cast<RigidBody*>(b.get()); rb && !rb->isRemoved() && rb->physics_) return rb->slot_;
    return -1;
}

void PhysicsWorld::addCollider(BoxCollider& c) {
    if (c.slot_ >= 0 || c.isRemoved()) return;
    int slot = takeSlot(impl_->colliders, impl_->freeColliders);
    ColliderSlot& s = impl_->colliders[static_cast<std::size_t>(slot)];
    int listed = s.set;
    s = ColliderSlot{};
    s.set = listed;  // the sweep moves it if its set is another now
    s.collider = &c;
    s.box = c.worldBox();
    place(s);
    s.filter = {c.contactGroup, c.contactMask};
    s.trigger = c.isTrigger;
    s.body = bodySlotAbove(c);
    c.slot_ = slot;
    c.physics_ = this;
    impl_->slotTaken(impl_->colliderEnd, slot);
}

void PhysicsWorld::removeCollider(BoxCollider& c) {
    if (c.slot_ < 0 || c.physics_ != this) return;
    int slot = c.slot_;
    ColliderSlot& s = impl_->colliders[static_cast<std::size_t>(slot)];
    if (s.inDynamics && impl_->dynamics) impl_->dynamics->removeStatic(slot);
    impl_->forgetPairs(slot);
    int listed = s.set;
    s = ColliderSlot{};
    s.set = listed;  // its entry goes at the next pair finding
    impl_->freeColliders.push_back(slot);
    impl_->slotsFreed();
    c.slot_ = -1;
    c.physics_ = nullptr;
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.slot_ >= 0 || b.isRemoved()) return;
    int slot = takeSlot(impl_->bodies, impl_->freeBodies);
    BodySlot& s = impl_->bodies[static_cast<std::size_t>(slot)];
    s.body = &b;
    s.lastPosition = b.transform().position();
    s.lastRotation = b.transform().rotation();
    b.slot_ = slot;
    b.physics_ = this;
    impl_->slotTaken(impl_->bodyEnd, slot);
    impl_->bindDirty = true;
    poses_.add(b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.slot_ < 0 || b.physics_ != this) return;
    int slot = b.slot_;
    if (impl_->dynamics) impl_->dynamics->removeBody(slot);
    for (auto& c : impl_->colliders)
        if (c.body == slot) c.body = -1;
    impl_->clearBody(slot);
    impl_->freeBodies.push_back(slot);
    impl_->slotsFreed();
    b.slot_ = -1;
    b.physics_ = nullptr;
    impl_->bindDirty = true;
    poses_.remove(b);
}

// Walks the behaviours of this one object. The hooks that come later find physics_ null and do
// nothing.
void PhysicsWorld::objectRemoved(GameObject& obj) {
    // Leaves the physics world at once; its disable hooks come at the end of the frame.
    for (const auto& b : obj.behaviours()) {
        if (auto* c = dynamic_cast<BoxCollider*>(b.get())) removeCollider(*c);
        else if (auto* r = dynamic_cast<RigidBody*>(b.get())) removeBody(*r);
    }
}

void PhysicsWorld::objectDeactivated(GameObject& obj) { objectRemoved(obj); }

// The last point at which a slot could still point at this behaviour; it returns at once when the
// behaviour has already left.
void PhysicsWorld::behaviourFreed(Behaviour& b) {
    if (auto* c = dynamic_cast<BoxCollider*>(&b)) removeCollider(*c);
    else if (auto* r = dynamic_cast<RigidBody*>(&b)) removeBody(*r);
}

// Which body each collider moves with, after bodies came or went.
void PhysicsWorld::bindColliders() {
    if (!impl_->bindDirty) return;
    impl_->bindDirty = false;
    for (std::size_t i = 0; i < impl_->colliders.size(); ++i) {
        ColliderSlot& s = impl_->colliders[i];
        if (!s.collider) continue;
        int body = bodySlotAbove(*s.collider);
        if (body == s.body) continue;
        s.body = body;
        if (s.inDynamics && impl_->dynamics) impl_->dynamics->removeStatic(static_cast<int>(i));
        s.inDynamics = false;
        s.changed = true;
    }
}

// --- the step --------------------------------------------------------------------

void PhysicsWorld::physicsStep(World&, double step) {
    // Colliders removed on their own (destroy of the behaviour) leave now.
    for (auto& s : impl_->liveColliders())
        if (s.collider && (s.collider->isRemoved() || !s.collider->isActiveAndEnabled())) removeCollider(*s.collider);
    for (auto& s : impl_->liveBodies())
        if (s.body && (s.body->isRemoved() || !s.body->isActiveAndEnabled())) removeBody(*s.body);
    bindColliders();
    moveBodies(step);
    poses_.record();
    updateBoxes();
    findPairs();
    dispatch();
    poses_.settle();  // what a contact or trigger moved is drawn where it went
}

void PhysicsWorld::frameStart(World&) { poses_.settle(); }

// After the tweens' own pass (installed before physics), so the drawing sees both.
void PhysicsWorld::afterLateFrame(World& world) {
    if (Tweens* tweens = world.findModule<Tweens>()) poses_.publish(*tweens, world.clock().stepFraction());
}

bool PhysicsWorld::drawnPose(const GameObject& obj, Vec3& position, Quat& rotation) const {
    return world_ && poses_.drawnPose(obj, world_->clock().stepFraction(), position, rotation);
}

namespace {
// w is in radians per second about world axes, while angleAxis takes degrees: w = (0, pi, 0) over
// 0.5 s turns 90 degrees about y.
Quat spin(const Quat& q, const Vec3& w, double dt) {
    double rate = w.length();
    // Avoids dividing by zero, and returns q unchanged so that the caller skips setRotation.
    if (rate < 1e-12) return q;
    return (Quat::angleAxis(rate * dt * kRadToDeg, w / rate) * q).normalized();
}
Vec3 maskAngular(const RigidBody& b, const Vec3& w) {
    return {b.freezeRotationX ? 0 : w.x, b.freezeRotationY ? 0 : w.y, b.freezeRotationZ ? 0 : w.z};
}
// A frozen axis gets factor 0, a free one 1: factors(true, false, false) is (0, 1, 1).
Vec3 factors(bool fx, bool fy, bool fz) { return {fx ? 0.0 : 1.0, fy ? 0.0 : 1.0, fz ? 0.0 : 1.0}; }
}  // namespace

namespace {
// A body that is not simulated joins the dynamics step when its boxes come this
// near a simulated body's (well before Bullet's broadphase, with its margins,
// could pair them), and leaves it when they are twice as far apart.
constexpr double kDynamicsReach = 4;

void grow(Vec3& lo, Vec3& hi, const Obb& box) {
    Vec3 h = box.aabbHalf();
    lo = {std::min(lo.x, box.center.x - h.x), std::min(lo.y, box.center.y - h.y), std::min(lo.z, box.center.z - h.z)};
    hi = {std::max(hi.x, box.center.x + h.x), std::max(hi.y, box.center.y + h.y), std::max(hi.z, box.center.z + h.z)};
}
double gapBetween(const Vec3& aLo, const Vec3& aHi, const Vec3& bLo, const Vec3& bHi) {
    return std::max({aLo.x - bHi.x, bLo.x - aHi.x, aLo.y - bHi.y, bLo.y - aHi.y, aLo.z - bHi.z, bLo.z - aHi.z});
}
}  // namespace

// Which bodies the dynamics step takes, and their solid boxes in the body
// object's own frame (as the boxes are now, after the behaviours' step). A
// body that is not simulated is taken only while its masks meet a simulated
// body's and it is near one: the dynamics tests no other pair of it, so it
// would be carried (its box updated, its pairs found) for nothing.
static bool gatherParts(std::span<BodySlot> bodies, std::span<const ColliderSlot> colliders,
                        std::vector<SimulatedBody>& simulated) {
    constexpr double kFar = std::numeric_limits<double>::infinity();
    for (auto& b : bodies) {
        b.parts.clear();
        b.filter = {0, 0};
        b.solids = 0;
        b.lo = {kFar, kFar, kFar};
        b.hi = {-kFar, -kFar, -kFar};
    }
    for (const auto& s : colliders) {
        if (!s.collider || s.trigger || s.body < 0) continue;
        BodySlot& b = bodies[static_cast<std::size_t>(s.body)];
        ++b.solids;
        b.filter.group |= s.filter.group;
        b.filter.mask |= s.filter.mask;
    }
    simulated.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body && bodies[i].body->simulated() && bodies[i].solids > 0)
            simulated.push_back({bodies[i].filter, {}, {}, bodies[i].travel, i});
    if (simulated.empty()) {
        for (auto& b : bodies) b.inStep = false;
        return false;
    }
    auto meets = [&simulated](const BodySlot& b) {
        return std::any_of(simulated.begin(), simulated.end(),
                           [&b](const SimulatedBody& f) { return b.filter.agreesWith(f.filter); });
    };
    for (auto& b : bodies) b.candidate = b.body && b.solids > 0 && (b.body->simulated() || meets(b));
    for (const auto& s : colliders) {
        if (!s.collider || s.trigger || s.body < 0) continue;
        BodySlot& b = bodies[static_cast<std::size_t>(s.body)];
        if (!b.candidate) continue;
        grow(b.lo, b.hi, s.collider->worldBox());
    }
    for (auto& f : simulated) {
        f.lo = bodies[f.slot].lo;
        f.hi = bodies[f.slot].hi;
    }
    for (auto& b : bodies) {
        if (!b.candidate) {
            b.inStep = false;
            continue;
        }
        if (b.body->simulated()) {
            b.inStep = true;
            continue;
        }
        double reach = (b.inStep ? 2 * kDynamicsReach : kDynamicsReach) + b.travel;
        b.inStep = std::any_of(simulated.begin(), simulated.end(), [&b, reach](const SimulatedBody& f) {
            return b.filter.agreesWith(f.filter) && gapBetween(b.lo, b.hi, f.lo, f.hi) < reach + f.travel;
        });
    }
    // Only the bodies the step takes need their parts (the boxes are kept
    // from above, so this reads no pose again).
    for (const auto& s : colliders) {
        if (!s.collider || s.trigger || s.body < 0) continue;
        BodySlot& b = bodies[static_cast<std::size_t>(s.body)];
        if (!b.inStep) continue;
        const Transform& t = b.body->transform();
        Quat inv = t.rotation().conjugate();
        Obb box = s.collider->worldBox();
        b.parts.push_back({inv * (box.center - t.position()), (inv * box.rotation).normalized(), box.half});
    }
    return true;
}

void PhysicsWorld::makeDynamics() {
    // Pools for the pairs a scene of this size makes; Bullet allocates beyond.
    int pool = std::max(Dynamics::kDefaultPool, 2 * static_cast<int>(colliderCount()));
    impl_->dynamics = std::make_unique<Dynamics>(pool);
    impl_->dynamics->reserve(static_cast<int>(impl_->bodies.capacity()), static_cast<int>(impl_->colliders.capacity()));
}

void PhysicsWorld::sceneLoaded(World&) {
    if (!impl_->dynamics)
        for (const auto& b : impl_->bodies)
            if (b.body && b.body->simulated()) {
                makeDynamics();
                break;
            }
    std::size_t bodies = impl_->bodies.size() - impl_->freeBodies.size();
    impl_->reserveFor(colliderCount(), bodies);
    impl_->sortIntoSets();  // the loaded scene's sets made now, not in its first step
    poses_.reserve(std::max<std::size_t>(32, 2 * bodies));
}

void PhysicsWorld::moveBodies(double step) {
    Impl& m = *impl_;
    std::span<BodySlot> bodies = m.liveBodies();
    std::span<ColliderSlot> colliders = m.liveColliders();
    for (auto& b : bodies)
        if (RigidBody* rb = b.body)
            b.travel = rb->hasMoveTarget_ ? (rb->moveTarget_ - rb->transform().position()).length()
                                          : rb->velocity_.length() * step;
    bool needDynamics = gatherParts(bodies, colliders, m.simulated);
    if (needDynamics && !m.dynamics) makeDynamics();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodySlot& b = bodies[i];
        if (!b.body) continue;
        RigidBody& rb = *b.body;
        Transform& t = rb.transform();
        Vec3 cur = t.position();
        Quat curRot = t.rotation();
        int id = static_cast<int>(i);
        bool bullet = needDynamics && b.inStep;
        if (!rb.simulated()) {
            // Moved as told: by its target, or by its velocity, never by the physics.
            Vec3 to = rb.hasMoveTarget_ ? rb.moveTarget_ : cur + rb.maskVelocity(rb.velocity_) * step;
            Quat toRot =
                rb.hasRotateTarget_ ? rb.rotateTarget_ : spin(curRot, maskAngular(rb, rb.angularVelocity_), step);
            if (!(to == cur)) t.setPosition(to);
            if (!(toRot == curRot)) t.setRotation(toRot);
            if (bullet) {
                m.dynamics->setBody(id, b.parts, false, 0, b.filter);
                m.dynamics->moveKinematic(id, cur, curRot, to, toRot);
            }
        } else if (bullet) {
            if (rb.hasMoveTarget_) t.setPosition(cur = rb.moveTarget_);
            if (rb.hasRotateTarget_) t.setRotation(curRot = rb.rotateTarget_);
            m.dynamics->setBody(id, b.parts, true, rb.mass, b.filter);
            m.dynamics->teleport(id, cur, curRot);
            Dynamics::Drive d;
            d.velocity = rb.maskVelocity(rb.velocity_);
            d.angularVelocity = maskAngular(rb, rb.angularVelocity_);
            d.gravity = rb.useGravity ? rb.maskVelocity(gravity_) : Vec3{};
            d.linearFactor = factors(rb.freezePositionX, rb.freezePositionY, rb.freezePositionZ);
            d.angularFactor = factors(rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ);
            m.dynamics->drive(id, d);
        } else {
            // Simulated but with nothing solid to push it: plain integration.
            if (rb.useGravity) rb.velocity_ += gravity_ * step;
            rb.velocity_ = rb.maskVelocity(rb.velocity_);
            Vec3 to = rb.hasMoveTarget_ ? rb.moveTarget_ : cur + rb.velocity_ * step;
            if (!(to == cur)) t.setPosition(to);
            Quat toRot =
                rb.hasRotateTarget_ ? rb.rotateTarget_ : spin(curRot, maskAngular(rb, rb.angularVelocity_), step);
            if (!(toRot == curRot)) t.setRotation(toRot);
        }
        rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
        if (!bullet && b.inDynamics && m.dynamics) m.dynamics->removeBody(id);
        b.inDynamics = bullet;
        b.lastPosition = cur;
        b.lastRotation = curRot;
    }
    if (!needDynamics) return;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderSlot& s = colliders[i];
        if (!s.collider || s.body >= 0) continue;
        // A static box only pushes; it is carried only while it can meet a simulated body.
        bool meets = !s.trigger && std::any_of(m.simulated.begin(), m.simulated.end(),
                                               [&s](const SimulatedBody& f) { return s.filter.agreesWith(f.filter); });
        if (!meets) {
            if (s.inDynamics) m.dynamics->removeStatic(static_cast<int>(i));
            s.inDynamics = false;
            continue;
        }
        m.dynamics->setStatic(static_cast<int>(i), s.collider->worldBox(), s.filter);
        s.inDynamics = true;
    }
    m.dynamics->step(step);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodySlot& b = bodies[i];
        if (!b.body || !b.inDynamics || !b.body->simulated()) continue;
        RigidBody& rb = *b.body;
        Vec3 p, v, w;
        Quat q;
        m.dynamics->read(static_cast<int>(i), p, q, v, w);
        // Frozen axes stay exactly where they were.
        const Vec3& was = b.lastPosition;
        if (rb.freezePositionX) p.x = was.x;
        if (rb.freezePositionY) p.y = was.y;
        if (rb.freezePositionZ) p.z = was.z;
        if (rb.freezeRotationX && rb.freezeRotationY && rb.freezeRotationZ) q = b.lastRotation;
        rb.velocity_ = rb.maskVelocity(v);
        rb.angularVelocity_ = maskAngular(rb, w);
        rb.transform().setPosition(p);
        rb.transform().setRotation(q);
    }
}

void PhysicsWorld::updateBoxes() {
    Impl& m = *impl_;
    for (ColliderSlot& s : m.liveColliders()) {
        if (!s.collider) continue;
        if (s.trigger != s.collider->isTrigger) s.changed = true;
        s.trigger = s.collider->isTrigger;
        Dynamics::Filter f{s.collider->contactGroup, s.collider->contactMask};
        if (!(f == s.filter)) {
            s.filter = f;
            s.changed = true;
        }
        Obb box = s.collider->worldBox();
        if (box == s.box) continue;
        s.box = box;
        place(s);
        s.changed = true;
    }
}

int PhysicsWorld::Impl::setFor(const ColliderSlot& s) {
    bool bodied = s.body >= 0;
    for (std::size_t k = 0; k < sets.size(); ++k)
        if (sets[k].filter == s.filter && sets[k].bodied == bodied) return static_cast<int>(k);
    sets.push_back({s.filter, bodied, {}});
    if (!spareLists.empty()) {
        sets.back().slots.swap(spareLists.back());
        spareLists.pop_back();
    }
    sets.back().slots.reserve(colliders.capacity());
    return static_cast<int>(sets.size()) - 1;
}

// Pairs within one set: each box against those after it in z until they begin past its end.
void PhysicsWorld::Impl::sweepSet(const Set& set) {
    const std::vector<int>& list = set.slots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto si = static_cast<std::uint32_t>(list[i]);
        double end = colliders[si].hi.z;
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            auto sj = static_cast<std::uint32_t>(list[j]);
            if (colliders[sj].lo.z > end) break;
            meet(si, sj);
        }
    }
}

// Pairs across two sets: the two lists walked together in z; the box that
// begins first is met by those of the other list that begin before its end.
void PhysicsWorld::Impl::sweepSets(const Set& p, const Set& q) {
    const std::vector<int>& a = p.slots;
    const std::vector<int>& b = q.slots;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        auto si = static_cast<std::uint32_t>(a[i]), sj = static_cast<std::uint32_t>(b[j]);
        double zi = colliders[si].lo.z, zj = colliders[sj].lo.z;
        bool first = zi < zj || (zi == zj && si < sj);
        const std::vector<int>& other = first ? b : a;
        std::uint32_t s = first ? si : sj;
        double end = colliders[s].hi.z;
        for (std::size_t k = first ? j : i; k < other.size(); ++k) {
            auto so = static_cast<std::uint32_t>(other[k]);
            if (colliders[so].lo.z > end) break;
            meet(s, so);
        }
        if (first) ++i;
        else ++j;
    }
}

// Each live collider into the set it belongs to now (a new one, or one whose
// masks or body changed); what left a set goes from its list at the sweep.
void PhysicsWorld::Impl::sortIntoSets() {
    for (std::size_t i = 0; i < colliderEnd; ++i) {
        ColliderSlot& s = colliders[i];
        if (!s.collider) continue;
        bool bodied = s.body >= 0;
        if (s.set >= 0) {
            const Set& now = sets[static_cast<std::size_t>(s.set)];
            if (now.filter == s.filter && now.bodied == bodied) continue;
        }
        s.set = setFor(s);
        sets[static_cast<std::size_t>(s.set)].slots.push_back(static_cast<int>(i));
    }
}

// Every pair of live colliders whose bounds meet (touching faces included) and
// that pairWanted lets through, into `meeting`, sorted.
void PhysicsWorld::Impl::sweepAndPrune() {
    sortIntoSets();
    auto before = [this](int a, int b) {
        double za = colliders[static_cast<std::size_t>(a)].lo.z, zb = colliders[static_cast<std::size_t>(b)].lo.z;
        return za < zb || (za == zb && a < b);
    };
    for (std::size_t k = 0; k < sets.size(); ++k) {
        std::vector<int>& list = sets[k].slots;
        std::erase_if(list, [this, k](int slot) {
            ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
            if (!s.collider) {
                s.set = -1;
                return true;
            }
            return s.set != static_cast<int>(k);
        });
        for (std::size_t i = 1; i < list.size(); ++i) {
            int slot = list[i];
            std::size_t j = i;
            for (; j > 0 && before(slot, list[j - 1]); --j) list[j] = list[j - 1];
            list[j] = slot;
        }
    }
    meeting.clear();
    for (std::size_t p = 0; p < sets.size(); ++p)
        for (std::size_t q = p; q < sets.size(); ++q) {
            const Set& a = sets[p];
            const Set& b = sets[q];
            if ((!a.bodied && !b.bodied) || !a.filter.agreesWith(b.filter)) continue;
            if (p == q) sweepSet(a);
            else sweepSets(a, b);
        }
    std::sort(meeting.begin(), meeting.end());
}

void PhysicsWorld::findPairs() {
    Impl& m = *impl_;
    m.sweepAndPrune();
    m.next.clear();
    testedPairs_ = 0;
    // The pairs whose bounds meet, and those touching at the last step whose
    // bounds no longer do (a solid pair held a hair apart stays one contact
    // while within the slop), in order.
    std::size_t mi = 0, ti = 0;
    while (mi < m.meeting.size() || ti < m.touching.size()) {
        Pair p;
        if (ti == m.touching.size() || (mi < m.meeting.size() && m.meeting[mi] < m.touching[ti])) {
            p = m.meeting[mi++];
        } else if (mi == m.meeting.size() || m.touching[ti] < m.meeting[mi]) {
            p = m.touching[ti++];
            if (!m.pairWanted(static_cast<int>(p.a), static_cast<int>(p.b))) continue;
        } else {
            p = m.meeting[mi++];
            ++ti;
        }
        std::uint32_t a = p.a, b = p.b;
        const ColliderSlot& sa = m.colliders[a];
        const ColliderSlot& sb = m.colliders[b];
        if (!sa.collider || !sb.collider) continue;
        ++testedPairs_;
        bool trigger = sa.trigger || sb.trigger;
        if (!sa.changed && !sb.changed) {
            // The same two boxes as at the last test: the same answer (what
            // touched then touches now, and the rule for a solid pair held a
            // hair apart asks only whether it touched).
            if (m.wasTouching(a, b)) m.next.push_back({a, b, trigger});
            continue;
        }
        double gap = separation(sa.box, sb.box);
        if (gap < 0 || (!trigger && gap < kSolidSlop && m.wasTouching(a, b))) m.next.push_back({a, b, trigger});
    }
    for (auto& s : m.liveColliders()) s.changed = false;

    // New pairs begin; trigger pairs that stopped overlapping end. Solid pairs end silently.
    auto event = [&](Kind kind, const Pair& p) {
        const ColliderSlot& sa = m.colliders[p.a];
        const ColliderSlot& sb = m.colliders[p.b];
        m.events.push_back({kind, sa.collider, sb.collider, m.bodyOf(sa), m.bodyOf(sb), overlapMiddle(sa.box, sb.box)});
    };
    std::size_t i = 0, j = 0;
    while (i < m.touching.size() || j < m.next.size()) {
        if (j == m.next.size() || (i < m.touching.size() && m.touching[i] < m.next[j])) {
            if (m.touching[i].trigger) event(Kind::Exit, m.touching[i]);
            ++i;
        } else if (i == m.touching.size() || m.next[j] < m.touching[i]) {
            event(m.next[j].trigger ? Kind::Enter : Kind::Contact, m.next[j]);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    m.touching.swap(m.next);
    // A new high: the other list is grown now too, not at its own turn.
    if (m.next.capacity() < m.touching.capacity()) m.next.reserve(m.touching.capacity());
}

namespace {
void notify(GameObject& obj, Kind kind, const Contact& c) {
    const auto& list = obj.behaviours();
    // Goes by index and reads the size each turn, as a callback may add behaviours while the list
    // is being walked.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        // Checked just before each call, so a behaviour switched off by an earlier callback is not
        // told.
        if (!b->isActiveAndEnabled() || b->isRemoved()) continue;
        if (kind == Kind::Contact) b->onContact(c);
        else if (kind == Kind::Enter) b->onTriggerEnter(c);
        else b->onTriggerExit(c);
    }
}

// One side of a pair: its collider's object, then its body's object.
void deliver(Kind kind, BoxCollider& self, RigidBody* selfBody, BoxCollider& other, RigidBody* otherBody,
             const Vec3& point) {
    // The first side's callbacks may have taken this collider out; it then hears nothing, while a
    // live side still hears about a removed one.
    if (!self.isLive()) return;
    Contact c{&other, &other.gameObject(), otherBody, &self, point};
    notify(self.gameObject(), kind, c);
    // When body and collider share an object, it is told once.
    if (selfBody && &selfBody->gameObject() != &self.gameObject()) notify(selfBody->gameObject(), kind, c);
}
}  // namespace

void PhysicsWorld::dispatch() {
    Impl& m = *impl_;
    for (std::size_t k = 0; k < m.events.size(); ++k) {
        Event e = m.events[k];
        BoxCollider* a = e.a.get();
        BoxCollider* b = e.b.get();
        if (!a || !b) continue;  // freed by a scene load inside a callback
        // The collider in the lower slot is told first.
        deliver(e.kind, *a, e.bodyA.get(), *b, e.bodyB.get(), e.point);
        deliver(e.kind, *b, e.bodyB.get(), *a, e.bodyA.get(), e.point);
    }
    m.events.clear();
}

// --- queries ---------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, double maxDistance, int layerMask) const {
    std::optional<RaycastHit> best;
    // With unit length, the ray parameter is the distance that maxDistance is compared with.
    Vec3 dir = ray.direction.normalized();
    // Tests every live collider in turn, triggers included, without the broad phase.
    for (const auto& s : impl_->colliders) {
        BoxCollider* c = s.collider;
        if (!c || !c->isLive()) continue;
        int layer = c->gameObject().layer();
        // Shifting by more than 31 is undefined, hence the range test. A mask of 5 lets layers 0
        // and 2 through.
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        Vec3 normal;
        // Fresh from the transform: a ray cast after a move sees the move.
        double t = rayEnter(c->worldBox(), ray.origin, dir, &normal);
        // A hit at exactly maxDistance counts, and of two at the same distance the lower slot
        // stays. A box the ray starts inside is passed over, since rayEnter gives -1.
        if (t < 0 || t > maxDistance || (best && t >= best->distance)) continue;
        best = RaycastHit{c, &c->gameObject(), ray.origin + dir * t, normal, t};
    }
    return best;
}

// Answers from the pairs of the last findPairs, less those of colliders removed since, so a move
// made after the step does not show yet.
bool PhysicsWorld::touching(const BoxCollider& a, const BoxCollider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0) return false;
    auto i = static_cast<std::uint32_t>(std::min(a.slot_, b.slot_)),
         j = static_cast<std::uint32_t>(std::max(a.slot_, b.slot_));
    return impl_->wasTouching(i, j);
}

}  // namespace zel
