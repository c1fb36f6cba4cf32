// The dynamics step on Bullet (double build: BT_USE_DOUBLE_PRECISION comes
// with the library's compile flags).
#include "platform/physics/Dynamics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>

#include "platform/physics/BulletMemory.h"

namespace zel {

namespace {
btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 zv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat zq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform pose(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

// What the pair filter reads off each Bullet object.
struct Tag {
    // True when the solver may move the object; setStatic leaves it false, and setBody copies its
    // argument.
    bool simulated = false;
    Dynamics::Filter filter;
};

// A pair costs a narrow-phase test only when one side can be moved by it.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const Tag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b = static_cast<const Tag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return false;
        return (a->simulated || b->simulated) && a->filter.agreesWith(b->filter);
    }
};

// A body's Bullet objects. A removed body's entry goes back to the spare
// list with its shapes and rigid body, to be built again in place for the
// next body (so a body that appears mid-run costs no allocation of ours).
struct BodyEntry {
    Tag tag;
    std::vector<Dynamics::Part> parts;
    double mass = 0;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::unique_ptr<btCompoundShape> shape{std::make_unique<btCompoundShape>(false, 4)};
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
};

// A static box; as a body's entry, kept on a spare list when removed and built
// again in place for the next.
struct StaticEntry {
    Tag tag;
    Vec3 half;
    std::unique_ptr<btBoxShape> shape{std::make_unique<btBoxShape>(btVector3(0.5, 0.5, 0.5))};
    std::unique_ptr<btCollisionObject> object{std::make_unique<btCollisionObject>()};
};
}  // namespace

namespace {
btDefaultCollisionConstructionInfo pools(int size) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = size;
    info.m_defaultMaxCollisionAlgorithmPoolSize = size;
    return info;
}
}  // namespace

struct Dynamics::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet's world, with room made ahead in its list of moving bodies.
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void reserve(int bodies, int objects) {
            m_nonStaticRigidBodies.reserve(bodies);
            m_collisionObjects.reserve(objects);
        }
    };
    World world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<BodyEntry>> spare;
    std::vector<std::unique_ptr<StaticEntry>> statics;
    std::vector<std::unique_ptr<StaticEntry>> spareStatics;

    explicit Impl(int poolSize) : config(pools(poolSize)) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        broadphase.m_deferedcollide = true;    // most bodies move every step
        world.setGravity(btVector3(0, 0, 0));  // each simulated body carries its own
    }
    ~Impl() {
        for (auto& b : bodies)
            if (b && b->inWorld) world.removeRigidBody(b->body.get());
        for (auto& s : statics)
            if (s && s->object) world.removeCollisionObject(s->object.get());
    }
    BodyEntry* body(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < bodies.size() ? bodies[static_cast<std::size_t>(id)].get()
                                                                       : nullptr;
    }
    std::unique_ptr<BodyEntry> takeEntry() {
        if (spare.empty()) return std::make_unique<BodyEntry>();
        auto e = std::move(spare.back());
        spare.pop_back();
        return e;
    }
};

// Bullet takes its memory from the block pool, set before its first object.
Dynamics::Dynamics(int poolSize) : impl_((useBlockPoolForBullet(), std::make_unique<Impl>(poolSize))) {}

void Dynamics::reserve(int bodies, int statics) {
    Impl& m = *impl_;
    auto b = static_cast<std::size_t>(bodies), s = static_cast<std::size_t>(statics);
    if (m.bodies.size() < b) m.bodies.resize(b);
    if (m.statics.size() < s) m.statics.resize(s);
    m.spare.reserve(m.spare.size() + b);
    std::size_t live = 0;
    for (const auto& e : m.bodies) live += e ? 1 : 0;
    // Entries ready for bodies yet to come, each with room for a few boxes.
    // (setBody builds the box and the rigid body again in place.)
    while (live + m.spare.size() < b) {
        auto e = std::make_unique<BodyEntry>();
        e->parts.reserve(4);
        e->boxes.reserve(4);
        e->boxes.push_back(std::make_unique<btBoxShape>(btVector3(0.5, 0.5, 0.5)));
        e->body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, e->shape.get()));
        m.spare.push_back(std::move(e));
    }
    // Static boxes appear with the road: a few made ahead, room for all.
    m.spareStatics.reserve(s);
    for (std::size_t k = m.spareStatics.size(); k < std::min<std::size_t>(s, 16); ++k)
        m.spareStatics.push_back(std::make_unique<StaticEntry>());
    m.world.reserve(bodies, bodies + statics);
}
Dynamics::~Dynamics() = default;

bool Dynamics::hasBody(int id) const {
    BodyEntry* e = impl_->body(id);
    return e && e->inWorld;
}

void Dynamics::removeBody(int id) {
    BodyEntry* e = impl_->body(id);
    if (!e) return;
    if (e->inWorld) impl_->world.removeRigidBody(e->body.get());
    e->inWorld = false;
    impl_->spare.push_back(std::move(impl_->bodies[static_cast<std::size_t>(id)]));
}

void Dynamics::setBody(int id, const std::vector<Part>& parts, bool simulated, double mass, Filter filter) {
    if (parts.empty()) {
        removeBody(id);
        return;
    }
    if (static_cast<std::size_t>(id) >= impl_->bodies.size()) impl_->bodies.resize(static_cast<std::size_t>(id) + 1);
    auto& slot = impl_->bodies[static_cast<std::size_t>(id)];
    if (slot && slot->parts == parts && slot->tag.simulated == simulated && slot->mass == mass &&
        slot->tag.filter == filter)
        return;
    // Something changed: rebuild, keeping the pose and speed it had.
    btTransform keep = btTransform::getIdentity();
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (slot && slot->inWorld) {
        keep = slot->body->getWorldTransform();
        v = slot->body->getLinearVelocity();
        w = slot->body->getAngularVelocity();
    }
    removeBody(id);
    // Built as new, in an entry that may have served another body.
    auto e = impl_->takeEntry();
    e->tag = {simulated, filter};
    e->parts = parts;
    e->mass = mass;
    btCompoundShape& shape = *e->shape;
    while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        btVector3 half = bt(parts[k].half);
        if (k < e->boxes.size()) {
            e->boxes[k]->~btBoxShape();
            ::new (e->boxes[k].get()) btBoxShape(half);
        } else {
            e->boxes.push_back(std::make_unique<btBoxShape>(half));
        }
        shape.addChildShape(pose(parts[k].center, parts[k].rotation), e->boxes[k].get());
    }
    double m = simulated ? (mass > 0 ? mass : 1.0) : 0.0;
    btVector3 inertia(0, 0, 0);
    if (m > 0) shape.calculateLocalInertia(m, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, &shape, inertia);
    info.m_startWorldTransform = keep;
    if (e->body) {
        e->body->~btRigidBody();
        ::new (e->body.get()) btRigidBody(info);
    } else {
        e->body = std::make_unique<btRigidBody>(info);
    }
    e->inWorld = true;
    e->body->setUserPointer(&e->tag);
    e->body->setActivationState(DISABLE_DEACTIVATION);
    e->body->setFlags(e->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!simulated) e->body->setCollisionFlags(e->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    impl_->world.addRigidBody(e->body.get());
    if (simulated) {
        e->body->setLinearVelocity(v);
        e->body->setAngularVelocity(w);
    }
    slot = std::move(e);
}

void Dynamics::moveKinematic(int id, const Vec3& from, const Quat& fromRot, const Vec3& to, const Quat& toRot) {
    BodyEntry* e = impl_->body(id);
    if (!e || !e->inWorld) return;
    // Bullet derives a kinematic body's speed from these two poses.
    e->body->setInterpolationWorldTransform(pose(from, fromRot));
    e->body->setWorldTransform(pose(to, toRot));
}

void Dynamics::teleport(int id, const Vec3& position, const Quat& rotation) {
    BodyEntry* e = impl_->body(id);
    if (!e || !e->inWorld) return;
    btTransform t = pose(position, rotation);
    e->body->setWorldTransform(t);
    e->body->setInterpolationWorldTransform(t);
}

void Dynamics::drive(int id, const Drive& d) {
    BodyEntry* e = impl_->body(id);
    if (!e || !e->inWorld) return;
    btRigidBody& b = *e->body;
    b.setLinearFactor(bt(d.linearFactor));
    b.setAngularFactor(bt(d.angularFactor));
    b.setGravity(bt(d.gravity));
    b.setLinearVelocity(bt(d.velocity));
    b.setAngularVelocity(bt(d.angularVelocity));
}

void Dynamics::read(int id, Vec3& position, Quat& rotation, Vec3& velocity, Vec3& angularVelocity) const {
    BodyEntry* e = impl_->body(id);
    if (!e || !e->inWorld) return;
    const btTransform& t = e->body->getWorldTransform();
    position = zv(t.getOrigin());
    rotation = zq(t.getRotation());
    velocity = zv(e->body->getLinearVelocity());
    angularVelocity = zv(e->body->getAngularVelocity());
}

void Dynamics::setStatic(int id, const Obb& box, Filter filter) {
    auto& list = impl_->statics;
    if (static_cast<std::size_t>(id) >= list.size()) list.resize(static_cast<std::size_t>(id) + 1);
    auto& slot = list[static_cast<std::size_t>(id)];
    if (slot && (slot->half != box.half || !(slot->tag.filter == filter))) removeStatic(id);
    if (!slot) {
        std::unique_ptr<StaticEntry> e;
        if (impl_->spareStatics.empty()) {
            e = std::make_unique<StaticEntry>();
        } else {
            e = std::move(impl_->spareStatics.back());
            impl_->spareStatics.pop_back();
        }
        e->tag = {false, filter};
        e->half = box.half;
        e->shape->~btBoxShape();
        ::new (e->shape.get()) btBoxShape(bt(box.half));
        e->object->~btCollisionObject();
        ::new (e->object.get()) btCollisionObject();
        e->object->setCollisionShape(e->shape.get());
        e->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        e->object->setUserPointer(&e->tag);
        e->object->setWorldTransform(pose(box.center, box.rotation));
        impl_->world.addCollisionObject(e->object.get());
        slot = std::move(e);
        return;
    }
    btTransform t = pose(box.center, box.rotation);
    if (!(slot->object->getWorldTransform() == t)) {
        slot->object->setWorldTransform(t);
        impl_->world.updateSingleAabb(slot->object.get());
    }
}

void Dynamics::removeStatic(int id) {
    auto& list = impl_->statics;
    if (id < 0 || static_cast<std::size_t>(id) >= list.size() || !list[static_cast<std::size_t>(id)]) return;
    impl_->world.removeCollisionObject(list[static_cast<std::size_t>(id)]->object.get());
    impl_->spareStatics.push_back(std::move(list[static_cast<std::size_t>(id)]));
}

void Dynamics::step(double dt) {
    // No substeps: exactly one step of dt, as the World's fixed step asks.
    impl_->world.stepSimulation(dt, 0, dt);
}

}  // namespace zel
