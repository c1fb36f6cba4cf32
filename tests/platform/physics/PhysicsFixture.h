// A World with the physics and visibility modules, and small helpers to put
// boxes, bodies and cameras in it from code. Behaviours that record what they
// were told live here too.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/frame/Visibility.h"

namespace zel::test {

// Writes "<receiver> <hook> <other>" lines into a shared journal.
class ContactRecorder final : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    // What to do to itself when told: nothing, disable its collider, remove its object.
    enum class Then { Nothing, DisableCollider, DestroyObject } then = Then::Nothing;

    void onContact(const Contact& c) override { note("contact", c); }
    void onTriggerEnter(const Contact& c) override { note("enter", c); }
    void onTriggerExit(const Contact& c) override { note("exit", c); }

private:
    void note(const char* hook, const Contact& c) {
        if (journal) journal->push_back(gameObject().name() + " " + hook + " " + c.name());
        if (then == Then::DisableCollider) c.thisCollider->setEnabled(false);
        if (then == Then::DestroyObject) destroy(gameObject());
    }
};

// Drives its object every physics step, the way the game's vehicles are driven:
// by the body's velocity, or by setting the transform's position.
class Driver final : public Behaviour {
public:
    Vec3 velocity;
    bool byPosition = false;
    std::vector<double> stepZ;  // the object's z after each step (read at the next one)

    void onPhysicsStep() override {
        stepZ.push_back(transform().position().z);
        if (byPosition) transform().setPosition(transform().position() + velocity * Clock::kFixedStep);
        else if (auto* b = get<RigidBody>()) b->setVelocity(velocity);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        world.addModule(std::make_unique<PhysicsWorld>());
        world.addModule(std::make_unique<Visibility>());
        physics = &PhysicsWorld::of(world);
    }

    GameObject& box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setLocalPosition(at);
        BoxCollider* c = o.add<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    RigidBody& body(GameObject& o, bool kinematic = false, bool gravity = false) {
        RigidBody* b = o.add<RigidBody>();
        b->isKinematic = kinematic;
        b->useGravity = gravity;
        return *b;
    }
    static void freezeAll(RigidBody& b) {
        b.freezePositionX = b.freezePositionY = b.freezePositionZ = true;
        b.freezeRotationX = b.freezeRotationY = b.freezeRotationZ = true;
    }
    ContactRecorder& recorder(GameObject& o) {
        auto* r = o.add<ContactRecorder>();
        r->journal = &journal;
        return *r;
    }
    // One physics step per frame.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.tick(Clock::kFixedStep);
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<std::string> journal;
};

}  // namespace zel::test
