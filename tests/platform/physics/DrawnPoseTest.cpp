// Drawing between steps: under 60 Hz frames a body moved by the physics is
// drawn between its last two step poses (evenly, one step behind), a
// follower is drawn shifted with it, and a body moved outside a step is drawn
// where it is, never smeared across the jump.
#include "PhysicsFixture.h"

#include "platform/tween/Tweens.h"

namespace zel::test {
namespace {

class DrawnPose : public PhysicsTest {
protected:
    void SetUp() override { tweens = &world.addModule(std::make_unique<Tweens>()); }
    double drawnZ(const GameObject& o) const {
        Vec3 p;
        Quat q;
        tweens->drawPose(o.transform(), p, q);
        return p.z;
    }
    void frame() { world.tick(1.0 / 60); }
    Tweens* tweens = nullptr;
};

// Placed 8 behind its target in the late frame, as a chase camera is.
class Chaser final : public Behaviour {
public:
    GameObject* target = nullptr;
    void onLateFrame() override {
        transform().setPosition(target->transform().position() + Vec3{0, 3, -8});
        PhysicsWorld::of(world()).followDrawn(gameObject(), *target);
    }
};

TEST_F(DrawnPose, ABodyIsDrawnEvenlyBetweenItsStepsAndAFollowerWithIt) {
    GameObject& car = box("Car", {0, 0, 0});
    freezeAll(body(car, false));
    auto* d = car.add<Driver>();
    d->velocity = {0, 0, 30};
    d->byPosition = true;
    GameObject& cam = world.createObject("Cam");
    cam.add<Chaser>()->target = &car;
    for (int i = 0; i < 5; ++i) frame();
    double last = drawnZ(car);
    int still = 0;
    for (int i = 0; i < 60; ++i) {
        double stepped = car.transform().position().z;
        frame();
        if (car.transform().position().z == stepped) ++still;
        double z = drawnZ(car);
        EXPECT_NEAR(z - last, 30.0 / 60, 1e-6) << "frame " << i;  // the same advance every frame
        EXPECT_NEAR(drawnZ(cam), z - 8, 1e-9) << "the follower keeps its place behind the drawn car";
        EXPECT_LE(z, car.transform().position().z + 1e-9) << "never ahead of the stepped pose";
        last = z;
    }
    EXPECT_EQ(still, 10) << "the stepped pose stands still one frame in six";
}

TEST_F(DrawnPose, AJumpOutsideAStepIsDrawnWhereItLands) {
    GameObject& car = box("Car", {0, 0, 0});
    freezeAll(body(car, false));
    auto* d = car.add<Driver>();
    d->velocity = {0, 0, 30};
    d->byPosition = true;
    for (int i = 0; i < 10; ++i) frame();
    car.transform().setPosition({0, 0, 500});  // frame code teleports it
    frame();
    EXPECT_GE(drawnZ(car), 500 - 30.0 / 50 - 1e-9) << "drawn after the jump, not on the way";
    Vec3 p;
    Quat q;
    // A body the physics does not move has no drawn pose of its own.
    GameObject& wall = box("Wall", {5, 0, 0});
    freezeAll(body(wall, true));
    frame();
    EXPECT_FALSE(physics->drawnPose(wall, p, q));
    EXPECT_TRUE(physics->drawnPose(car, p, q));
}

}  // namespace
}  // namespace zel::test
