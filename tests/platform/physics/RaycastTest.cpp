// Ray casts and pointer picking: nearest live collider, solid or trigger, not
// the one the ray starts inside, within a range that may be unlimited; a UI
// camera's rays find buttons by their colliders at any screen shape.
#include "PhysicsFixture.h"

#include "platform/picking/Picking.h"

namespace zel::test {
namespace {

using Raycasts = PhysicsTest;

TEST_F(Raycasts, NearestLiveColliderWithinRange) {
    box("Inside", {0, 0, 0}, {2, 2, 2});
    box("Trigger", {0, 0, 10}, {1, 1, 1}, true);
    box("Behind", {0, 0, 20});
    GameObject& off = box("Disabled", {0, 0, 5});
    off.get<BoxCollider>()->setEnabled(false);
    GameObject& hidden = box("Hidden", {0, 0, 6});
    hidden.setActive(false);
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    auto hit = physics->raycast(ray, PhysicsWorld::kUnlimited);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Trigger");  // not the box it starts in, nor the disabled or hidden ones
    EXPECT_DOUBLE_EQ(hit->distance, 9.5);
    EXPECT_EQ(hit->point, (Vec3{0, 0, 9.5}));
    EXPECT_EQ(hit->normal, (Vec3{0, 0, -1}));
    EXPECT_FALSE(physics->raycast(ray, 9.0));

    world.destroy(*hit->gameObject);  // leaves at once
    hit = physics->raycast(ray, 1e9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Behind");
}

TEST_F(Raycasts, FarDownTheRoadARayIsAsExact) {
    box("Car", {1.5, 0.5, 1'000'010}, {2, 1, 4});
    box("Bike", {1.5, 0.5, 1'000'000});  // the ray starts in it
    auto hit = physics->raycast({{1.5, 0.5, 1'000'000}, {0, 0, 1}}, 500);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Car");
    EXPECT_NEAR(hit->distance, 8.0, 1e-9);
}

// A menu drawn by an orthographic camera onto the UI layer, over a 3D scene.
class UiPicking : public PhysicsTest {
protected:
    static constexpr int kUi = 5;
    UiPicking() {
        GameObject& main = world.createObject("Main Camera");
        main.setTag("MainCamera");
        main.add<Camera>()->cullingMask = ~(1 << kUi);
        GameObject& uiCam = world.createObject("UICamera");
        uiCam.transform().setPosition({0, 0, -100});
        ui = uiCam.add<Camera>();
        ui->orthographic = true;
        ui->orthographicSize = 480;
        ui->cullingMask = 1 << kUi;
        ui->depth = 1;
        ui->clearMode = CameraClear::DepthOnly;

        GameObject& canvas = world.createObject("Canvas");
        canvas.setLayer(kUi);
        GameObject& shown = world.createObject("MenuPanel", &canvas);
        GameObject& hidden = world.createObject("ShopPanel", &canvas);
        hidden.setActive(false);
        visibleButton = &button(shown, {100, -200, 0});
        hiddenButton = &button(hidden, {100, -200, -10});  // nearer the camera, same place on screen
        // Scenery on the default layer, right in front of the button for a ray that ignored layers.
        box("Scenery", {100, -200, -50}, {400, 400, 1});
    }
    GameObject& button(GameObject& panel, Vec3 at) {
        GameObject& b = box("PlayButton", at, {160, 60, 1}, false, &panel);
        b.setLayer(kUi);
        return b;
    }
    Camera* ui = nullptr;
    GameObject* visibleButton = nullptr;
    GameObject* hiddenButton = nullptr;
};

TEST_F(UiPicking, ButtonIsHitThroughItsColliderAtAnyScreenShape) {
    int sizes[][2] = {{540, 960}, {1080, 1920}, {960, 540}, {1000, 1000}, {300, 1200}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.setResolution(w, h, false);
        double x = 0, y = 0;
        ASSERT_TRUE(screenPointOf(world, *visibleButton, x, y));
        EXPECT_EQ(pickAt(world, *ui, x, y, 500), visibleButton);
        // Just past the button's right edge: nothing (the scenery is not on the UI layer).
        Vec3 edge = ui->worldToScreenPoint({185, -200, 0});
        EXPECT_EQ(pickAt(world, *ui, edge.x, edge.y, 500), nullptr);
    }
}

TEST_F(UiPicking, ScreenPointOfAButtonOnTheDefaultScreen) {
    double x = 0, y = 0;
    ASSERT_TRUE(screenPointOf(world, *visibleButton, x, y));
    // 540x960 and a half height of 480: one unit per pixel, the centre at (270, 480).
    EXPECT_NEAR(x, 370, 1e-9);
    EXPECT_NEAR(y, 280, 1e-9);
}

TEST_F(UiPicking, TheHiddenPanelsButtonIsHitOnceItsPanelShows) {
    double x = 0, y = 0;
    ASSERT_TRUE(screenPointOf(world, *visibleButton, x, y));
    hiddenButton->transform().parent()->gameObject().setActive(true);
    EXPECT_EQ(pickAt(world, *ui, x, y, 500), hiddenButton);
    // Out of range: the button is 90 units in front of the near plane.
    EXPECT_EQ(pickAt(world, *ui, x, y, 50), nullptr);
}

TEST_F(UiPicking, NoCameraDrawsTheLayerMeansNoScreenPoint) {
    ui->setEnabled(false);
    double x = 0, y = 0;
    EXPECT_FALSE(screenPointOf(world, *visibleButton, x, y));
}

}  // namespace
}  // namespace zel::test
