// The ride's feel on the real SeaCity scene, headless: nitro widens the drawn
// field of view and it eases back (the camera's own, which visibility uses,
// never moves); the crash throws loose copies of the rider and the bike's front
// (looks only: no collider, no body) with sparks while the run's own parts are
// hidden; and the one switch turns the motion effects off without changing a
// figure of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "ride/GamePlayController.h"
#include "ride/RideFeel.h"
#include "ride/RunFigures.h"
#include "support/TestWorld.h"

namespace {

// Each test calls start() first: cam is null until the scene has loaded.
class RideFeelRun : public ::testing::Test {
protected:
    // The preferences are set before the scene loads, so its start-up code can already read them.
    // A failed ASSERT in here leaves only this helper, not the calling test.
    void start(bool reducedMotion = false) {
        zel::Prefs::install(nullptr);
        if (reducedMotion) zel::Prefs::setInt("ReducedMotion", 1);
        zel::Prefs::setInt("tiltPlayTimes", 3);
        zel::Prefs::setInt("NitrousCount", 300);
        zel::Prefs::setInt("Sound", 1);
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw.frames(60);
        cam = zel::Camera::main(tw.world());
        ASSERT_NE(cam, nullptr);
    }
    zel::ScriptedInput& input() { return *zel::Input::of(tw.world()).scripted(); }
    void crash() {
        // Steps for at most 3600 frames, a minute at 60 Hz, and stops at the first frame that
        // finds the flag set, so the caller sees the crash just after it happens.
        for (int i = 0; i < 60 * 60 && !RunFigures::crashed; ++i) tw.frame();
        ASSERT_TRUE(RunFigures::crashed);
    }
    // A missing object and an inactive one both give false; a test that has to tell them apart
    // must call find itself.
    bool shown(const char* path) {
        zel::GameObject* g = tw.find(path);
        return g && g->activeInHierarchy();
    }
    zel::test::TestWorld tw;
    zel::Camera* cam = nullptr;
};

TEST_F(RideFeelRun, NitroWidensTheDrawnViewAndItEasesBack) {
    start();
    const float fov = cam->fieldOfView;
    EXPECT_TRUE(shown("/UI/CruiseLines")) << "speed lines at cruise";
    EXPECT_FLOAT_EQ(cam->drawFieldOfViewOffset, 0);
    input().keyDown("Up");
    tw.frames(60);
    EXPECT_TRUE(shown("/UI/SpeedLines")) << "the nitro lines on top";
    // Together the two bounds want the widening nearly complete after 60 frames, yet not past 7,
    // with 0.01 left for rounding.
    EXPECT_GT(cam->drawFieldOfViewOffset, 6.0f);
    EXPECT_LT(cam->drawFieldOfViewOffset, 7.01f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov) << "what visibility sees stays";
    input().keyUp("Up");
    tw.frames(10);
    float easing = cam->drawFieldOfViewOffset;
    // Ten frames after the key is released, a snap back would already read 0. The further 90
    // frames below give the ease time to finish.
    EXPECT_GT(easing, 0.5f) << "it eases back, no snap";
    tw.frames(90);
    EXPECT_LT(cam->drawFieldOfViewOffset, 0.05f);
    EXPECT_FALSE(shown("/UI/SpeedLines"));
}

TEST_F(RideFeelRun, TheCrashThrowsLooseCopiesAndSparks) {
    start();
    auto* scrape = tw.get<zel::AudioSource>("/RideFeel/Scrape");
    ASSERT_NE(scrape, nullptr);
    crash();
    zel::GameObject* bike = tw.world().findByTag("Player");
    ASSERT_NE(bike, nullptr);
    // Taken before any more time passes, as the mark from which the throw and the slide are
    // measured below.
    const double bikeZ = bike->transform().position().z;
    zel::GameObject* rider = tw.find("/CrashRider");
    zel::GameObject* front = tw.find("/CrashBike");
    ASSERT_TRUE(rider && front);
    int sparks = 0;
    // Sparks are looked for among the world's root objects only, by name, before time moves on.
    for (zel::GameObject* g : tw.world().roots())
        if (g->name() == "Spark") ++sparks;
    EXPECT_EQ(sparks, 14);
    for (zel::GameObject* g : {rider, front}) {
        EXPECT_EQ(g->get<zel::BoxCollider>(), nullptr);
        EXPECT_EQ(g->get<zel::RigidBody>(), nullptr);
        EXPECT_NE(g->get<zel::MeshRenderer>(), nullptr);
    }
    // The run's own rider is hidden, not moved.
    zel::GameObject* seated = nullptr;
    // Looks exactly two levels below the bike: its children, then their children.
    for (zel::Transform* m : bike->transform().children())
        for (zel::Transform* c : m->children())
            if (c->gameObject().name() == "Rider") seated = &c->gameObject();
    ASSERT_NE(seated, nullptr);
    EXPECT_FALSE(seated->get<zel::MeshRenderer>()->enabled());
    EXPECT_TRUE(zel::Tweens::of(tw.world()).isRunning(cam->gameObject(), zel::TweenKind::Shake));
    EXPECT_FALSE(scrape->isPlaying());
    // The three advances add up: 0.3 s after the crash the rider is in the air, at 0.45 s the
    // scrape must have started, and at 2 s both copies are checked where they ended up.
    tw.advance(0.3);
    EXPECT_GT(rider->transform().position().y, 1.0) << "thrown up";
    tw.advance(0.15);
    EXPECT_TRUE(scrape->isPlaying()) << "the scrape as the bike goes down on its side";
    tw.advance(1.55);
    EXPECT_GT(rider->transform().position().z, bikeZ + 4) << "thrown forward";
    EXPECT_NEAR(rider->transform().position().y, 0.3, 1e-6) << "and lying on the road";
    // Subtracting the nearest whole turn makes equal angles compare equal: 280 becomes 280 - 360 =
    // -80, and its absolute value is 80. Lying on either side therefore passes, within 2 degrees.
    EXPECT_NEAR(
        std::abs(front->transform().eulerAngles().z - 360 * std::round(front->transform().eulerAngles().z / 360)), 80,
        2)
        << "the bike on its side";
    EXPECT_GT(front->transform().position().z, bikeZ + 1) << "slid on";
}

// Repeats the nitro and crash input of the tests above with the preference set, so the same
// triggers must now leave the view and the camera alone.
TEST_F(RideFeelRun, ReducedMotionTurnsTheMotionEffectsOff) {
    start(/*reducedMotion=*/true);
    EXPECT_FALSE(shown("/UI/CruiseLines"));
    input().keyDown("Up");
    tw.frames(60);
    EXPECT_FLOAT_EQ(cam->drawFieldOfViewOffset, 0);
    zel::GameObject* lines = tw.find("/UI/SpeedLines");
    ASSERT_NE(lines, nullptr);
    // The lines object must still exist here; what is switched off is the renderer of each child,
    // which shown() wouldn't notice.
    for (zel::Transform* t : lines->transform().children())
        EXPECT_FALSE(t->gameObject().get<zel::MeshRenderer>()->enabled());
    input().keyUp("Up");
    crash();
    // crash() has already asserted that the run crashed, so a missing shake can't be put down to a
    // crash that never came.
    EXPECT_FALSE(zel::Tweens::of(tw.world()).isRunning(cam->gameObject(), zel::TweenKind::Shake));
}

}  // namespace
