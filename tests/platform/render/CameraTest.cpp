// Camera math and lookup: +x is right on screen, world-to-screen and
// screen-to-ray agree for any screen, viewport and projection, the main camera
// is looked up on every call, cameras come in depth order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace zel {
namespace {

class Cameras : public ::testing::Test {
protected:
    // The angles are in degrees. The camera belongs to world, and the reference is good until its
    // object is removed.
    Camera& camera(const std::string& name, Vec3 at = {}, Vec3 euler = {}) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return *o.add<Camera>();
    }
    World world;
};

TEST_F(Cameras, PlusXIsRightOnScreenAndSteeringRightMovesRight) {
    Camera& straight = camera("Straight");
    Vec3 centre = straight.worldToScreenPoint({0, 0, 10});
    // Half of the 540 x 960 screen a new World starts with. The z of a screen point is the
    // distance in front of the camera, not a depth between 0 and 1.
    EXPECT_NEAR(centre.x, 270, 1e-9);
    EXPECT_NEAR(centre.y, 480, 1e-9);
    EXPECT_NEAR(centre.z, 10, 1e-12);
    EXPECT_GT(straight.worldToScreenPoint({1, 0, 10}).x, centre.x);
    EXPECT_GT(straight.worldToScreenPoint({0, 1, 10}).y, centre.y);  // y up, from the bottom

    // A chase camera behind and above the bike, looking down at it.
    Camera& chase = camera("Chase", {0, 3, -6}, {15, 0, 0});
    Vec3 bike = chase.worldToScreenPoint({0, 0, 10});
    Vec3 steered = chase.worldToScreenPoint({0.5, 0, 10});
    // The chase camera is pitched but neither turned nor rolled, so a step along x changes neither
    // the distance in front nor the height on screen.
    EXPECT_GT(steered.x, bike.x);
    EXPECT_NEAR(steered.y, bike.y, 1e-9);
    // Pitched 15 degrees down from 3 up: its line of sight meets the road 11.2 ahead.
    EXPECT_NEAR(chase.worldToScreenPoint({0, 0, -6 + 3 / std::tan(15 * kDegToRad)}).y, 480, 1e-9);
    // The origin is 6 ahead of the camera, nearer than the 11.2 where the line of sight meets the
    // road, so it shows below the centre.
    EXPECT_LT(chase.worldToScreenPoint({0, 0, 0}).y, 480);
}

TEST_F(Cameras, ATurnedCameraFollowsTheLeftHandedRule) {
    // A positive turn about y brings +z towards +x: the camera now looks along +x.
    Camera& c = camera("Turned", {}, {0, 90, 0});
    Vec3 ahead = c.worldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 270, 1e-9);
    EXPECT_NEAR(ahead.z, 10, 1e-9);
    EXPECT_GT(c.worldToScreenPoint({10, 0, -1}).x, 270);  // its right is world -z
}

TEST_F(Cameras, ScreenToRayAndWorldToScreenAgree) {
    struct Case {
        bool ortho;
        int w, h;
        // In fractions of the screen: {0.5, 0, 0.5, 1} on 540 x 960 is the right half, 270 pixels
        // wide from x = 270.
        ViewRect viewport;
    } cases[] = {
        {false, 540, 960, {}},
        {false, 1920, 1080, {}},
        {true, 540, 960, {}},
        {true, 1280, 720, {}},
        {false, 540, 960, {0.5, 0, 0.5, 1}},
        {true, 800, 600, {0.1, 0.2, 0.3, 0.4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + (k.ortho ? " ortho" : " persp"));
        world.setResolution(k.w, k.h, false);
        // A million units out, rotated about two axes, so that lost precision or a swapped
        // rotation order would show up in the round trip.
        Camera& c = camera("Cam", {3, 2, 1'000'000}, {10, -20, 0});
        c.orthographic = k.ortho;
        c.viewport = k.viewport;
        ViewRect px = c.pixelRect();
        // Fractions of the camera's own rectangle, turned into screen pixels below: 0.1 in the
        // right-half viewport is 270 + 0.1 x 270 = 297.
        for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.1, 0.9}, {0.95, 0.05}}) {
            double x = px.x + fx * px.width, y = px.y + fy * px.height;
            Ray r = c.screenPointToRay(x, y);
            EXPECT_NEAR(r.direction.length(), 1.0, 1e-12);
            // The distance 37 is arbitrary: every point along the ray has to land on the pixel it
            // was cast from.
            Vec3 back = c.worldToScreenPoint(r.at(37.0));
            EXPECT_NEAR(back.x, x, 1e-6);
            EXPECT_NEAR(back.y, y, 1e-6);
            // The ray starts on the near plane.
            EXPECT_NEAR(c.worldToScreenPoint(r.origin).z, c.nearClip, 1e-6);
        }
        world.destroy(c.gameObject());
        // From here on c must not be used; the next case makes its own camera.
        world.processRemovals();
    }
}

TEST_F(Cameras, OrthographicSizeIsHalfTheHeightAndTheWidthFollowsTheAspect) {
    Camera& c = camera("UI");
    c.orthographic = true;
    c.orthographicSize = 10;
    // Half the height is 10, so y = 10 is the top edge. Half the width is 10 x 540 / 960 = 5.625,
    // which lands on the right edge at 540.
    EXPECT_NEAR(c.worldToScreenPoint({0, 10, 5}).y, 960, 1e-9);
    EXPECT_NEAR(c.worldToScreenPoint({10 * 540.0 / 960.0, 0, 5}).x, 540, 1e-9);
    // The camera is left alone on purpose: the aspect has to come from the current resolution.
    // Half the height stays 10, and half the width becomes about 17.78.
    world.setResolution(960, 540, false);  // after a resize
    EXPECT_NEAR(c.worldToScreenPoint({0, 10, 5}).y, 540, 1e-9);
    EXPECT_NEAR(c.worldToScreenPoint({10 * 960.0 / 540.0, 0, 5}).x, 960, 1e-9);
}

TEST_F(Cameras, ViewIsRelativeToTheCameraSoFarPointsKeepTheirPrecision) {
    Camera& c = camera("Far", {0, 2, 1'000'000});
    // This matrix leaves out the camera's position, so the caller subtracts it first. The large
    // values then cancel before any projection; a 32-bit float near a million has steps of 0.0625
    // and would lose the 0.01 altogether.
    Mat4 vp = c.viewProjectionRelative();
    // 0.01 apart at z = 1 000 010: as far apart in clip space as near the origin.
    Vec3 a = vp.transformPoint(Vec3{0, 0, 1'000'010} - c.position());
    Vec3 b = vp.transformPoint(Vec3{0.01, 0, 1'000'010} - c.position());
    // With a half angle of 30 degrees, at distance 10 the view reaches 5.77 up and 5.77 x 0.5625 =
    // 3.25 sideways. That half width maps to 1 in clip space, so 0.01 becomes about 0.0031.
    double expected = 0.01 / (10 * std::tan(30 * kDegToRad) * (540.0 / 960.0));
    EXPECT_NEAR(b.x - a.x, expected, 1e-12);
}

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCameraLookedUpOnEveryCall) {
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& untagged = camera("Plain");
    Camera& first = camera("First");
    Camera& second = camera("Second");
    first.gameObject().setTag("MainCamera");
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &first);
    // Switching off the behaviour and deactivating its object must each take the camera out of the
    // lookup, so both are tried, one at a time.
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &second);
    first.setEnabled(true);
    first.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), &second);
    first.gameObject().setActive(true);
    first.gameObject().setTag("MainCameraRig");  // exact match only
    EXPECT_EQ(Camera::main(world), &second);
    // Tagged last but created first: the order of the objects decides, not the order of tagging.
    untagged.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &untagged);  // earliest in scene order
    world.destroy(untagged.gameObject());
    // The destroyed camera is passed over at once, without a processRemovals call in between.
    // "First" still carries the other tag, so "Second" is next.
    EXPECT_EQ(Camera::main(world), &second);
}

TEST_F(Cameras, AllEnabledComeInDepthOrder) {
    Camera& ui = camera("UI");
    ui.depth = 5;
    Camera& main = camera("Main");
    main.depth = -1;
    Camera& off = camera("Off");
    off.setEnabled(false);
    Camera& mid = camera("Mid");
    // Mid keeps the default depth, which has to fall between -1 and 5. The cameras were created in
    // another order, so creation order would not pass.
    std::vector<Camera*> want{&main, &mid, &ui};
    EXPECT_EQ(Camera::allEnabled(world), want);
}

TEST_F(Cameras, FieldsLoadFromAScene) {
    // Has to come before loadText, which looks up the "Camera" class by name.
    registerRenderBehaviours();
    std::string err;
    ASSERT_TRUE(world.scenes().loadText(R"({"name": "T", "objects": [{"name": "Cam", "tag": "MainCamera",
        "behaviours": [{"class": "Camera", "orthographic": true, "orthographicSize": 7.5, "viewport": [0, 0.5, 1, 0.5],
                        "depth": 2, "cullingMask": 32, "clearMode": 1, "backgroundColor": [0.1, 0.2, 0.3]}]}]})",
                                        "T", &err))
        << err;
    Camera* c = Camera::main(world);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->orthographic);
    EXPECT_EQ(c->viewport, (ViewRect{0, 0.5, 1, 0.5}));
    EXPECT_EQ(c->clearMode, CameraClear::DepthOnly);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(c->backgroundColor, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    // The mask has one bit per layer: 32 is 1 << 5, so layer 5 is seen and layer 0 is not.
    EXPECT_TRUE(c->seesLayer(5));
    EXPECT_FALSE(c->seesLayer(0));
    // A value of the wrong type fails the whole load, and the message names the field.
    EXPECT_FALSE(world.scenes().loadText(
        R"({"name": "B", "objects": [{"name": "Cam", "behaviours": [{"class": "Camera", "backgroundColor": "red"}]}]})",
        "B", &err));
    EXPECT_NE(err.find("backgroundColor"), std::string::npos) << err;
}

}  // namespace
}  // namespace zel
