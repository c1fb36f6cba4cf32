// A collider's world box is kept between steps while nothing moves: every
// change that reaches it (an ancestor moved after a read, two moves with no
// read between, a scale, a turn, a re-parent, a new centre or size) shows at
// the next ask, bit for bit as a box worked out afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace zel {
namespace {

Obb fresh(const BoxCollider& c) {
    const Transform& t = c.transform();
    return Obb::make(t.transformPoint(c.center), t.rotation(), scale(c.size, t.lossyScale()) * 0.5);
}

void expectSameBits(const Obb& kept, const Obb& made) {
    EXPECT_EQ(kept.center, made.center);
    EXPECT_EQ(kept.rotation, made.rotation);
    EXPECT_EQ(kept.half, made.half);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kept.axis[i], made.axis[i]) << "axis " << i;
}

TEST(ColliderBox, KeptBoxFollowsEveryChangeOfPoseCentreAndSize) {
    World world;
    world.addModule(std::make_unique<PhysicsWorld>());
    GameObject& root = world.createObject("Root");
    GameObject& mid = world.createObject("Mid", &root);
    GameObject& leaf = world.createObject("Leaf", &mid);
    GameObject& other = world.createObject("Other");
    other.transform().setPosition({100, 0, 0});
    auto* c = leaf.add<BoxCollider>();
    c->center = {0, 1, 0};
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        Obb first = c->worldBox();
        expectSameBits(first, fresh(*c));
        expectSameBits(c->worldBox(), first);  // asked again with nothing changed
    };
    check("at the start");
    root.transform().setPosition({0, 0, 10});
    check("an ancestor moved");
    root.transform().setPosition({0, 0, 20});
    root.transform().setPosition({0, 0, 30.25});
    check("two moves without a read between");
    mid.transform().setLocalScale({2, 2, 2});
    check("a parent scaled");
    root.transform().setRotation(Quat::fromEuler({0, 0, 90}));
    check("the root turned");
    leaf.transform().setLocalPosition({0.5, 0, 0});
    check("moved on with the turn kept");
    leaf.transform().setParent(&other.transform(), false);
    check("re-parented");
    c->center = {0, 0, 2};
    check("a new centre");
    c->size = {1, 2, 3};
    check("a new size");
    c->center = {-0.0, 0, 2};
    EXPECT_TRUE(std::signbit(c->worldBox().center.x) == std::signbit(fresh(*c).center.x));
    check("a zero that changed its sign");
    leaf.transform().setLocalRotation(Quat::fromEuler({0, 90, 0}));
    check("turned itself");
    other.transform().setLocalPosition({0, 7, 0});
    check("the new parent moved");
}

}  // namespace
}  // namespace zel
