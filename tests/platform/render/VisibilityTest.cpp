// Visibility on the CPU: onLeftView on the frame an object goes from seen to
// unseen, never for one never seen, none on deactivation; culling layers and
// the screen's shape count.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/frame/Visibility.h"

namespace zel {
namespace {

class BoxRenderer final : public Renderer {
public:
    Bounds box{{0, 0, 0}, {0.5, 0.5, 0.5}};
    Bounds localBounds() const override { return box; }
};

class LeftViewCounter final : public Behaviour {
public:
    int left = 0;
    std::vector<std::string>* order = nullptr;  // names, in the order they were told
    void onLeftView() override {
        ++left;
        if (order) order->push_back(gameObject().name());
    }
};

class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() {
        world.addModule(std::make_unique<Visibility>());
        visibility = &Visibility::of(world);
        GameObject& cam = world.createObject("Camera");
        camera = cam.add<Camera>();
    }
    // An object with a counter, and its renderer on a child.
    GameObject& vehicle(const std::string& name, Vec3 at) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        counters[name] = o.add<LeftViewCounter>();
        GameObject& model = world.createObject(name + "Model", &o);
        model.add<BoxRenderer>();
        return o;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.tick(1.0 / 60);
    }

    World world;
    Visibility* visibility = nullptr;
    Camera* camera = nullptr;
    std::map<std::string, LeftViewCounter*> counters;
};

TEST_F(VisibilityTest, ChildRendererMovingBehindEveryCameraSendsLeftViewOnce) {
    GameObject& car = vehicle("Car", {0, 0, 10});
    vehicle("Ghost", {0, 0, -50});  // behind the camera from the start
    frame();
    EXPECT_TRUE(visibility->seen(car));
    EXPECT_TRUE(car.transform().child(0).gameObject().getInChildren<Renderer>()->isVisible());
    car.transform().child(0).setLocalPosition({0, 0, -30});  // the model goes behind the camera
    frame();
    EXPECT_EQ(counters["Car"]->left, 1);
    frame(10);
    EXPECT_EQ(counters["Car"]->left, 1);
    EXPECT_EQ(counters["Ghost"]->left, 0);
    // Back into view and out again: a second passage.
    car.transform().child(0).setLocalPosition({});
    frame();
    car.transform().setPosition({500, 0, 10});
    frame();
    EXPECT_EQ(counters["Car"]->left, 2);
}

TEST_F(VisibilityTest, DeactivationAndRemovalSendNone) {
    GameObject& a = vehicle("A", {0, 0, 10});
    GameObject& b = vehicle("B", {1, 0, 10});
    frame();
    a.setActive(false);
    world.destroy(b);
    frame(3);
    EXPECT_EQ(counters["A"]->left, 0);
    a.transform().setPosition({0, 0, -20});
    a.setActive(true);  // comes back out of sight: never seen since
    frame(3);
    EXPECT_EQ(counters["A"]->left, 0);
}

TEST_F(VisibilityTest, DisablingTheOnlyRendererOrTheCameraMakesItUnseen) {
    GameObject& a = vehicle("A", {0, 0, 10});
    frame();
    a.transform().child(0).gameObject().get<Renderer>()->setEnabled(false);
    frame();
    EXPECT_EQ(counters["A"]->left, 1);
    a.transform().child(0).gameObject().get<Renderer>()->setEnabled(true);
    frame();
    camera->setEnabled(false);
    frame();
    EXPECT_EQ(counters["A"]->left, 2);
}

TEST_F(VisibilityTest, OnlyCamerasWhoseMaskHasTheLayerSeeIt) {
    GameObject& a = vehicle("A", {0, 0, 10});
    a.transform().child(0).gameObject().setLayer(5);
    camera->cullingMask = ~(1 << 5);
    frame();
    EXPECT_FALSE(visibility->seen(a));
    GameObject& uiCam = world.createObject("UICamera");
    uiCam.add<Camera>()->cullingMask = 1 << 5;
    frame();
    EXPECT_TRUE(visibility->seen(a));
    camera->cullingMask = -1;
    uiCam.get<Camera>()->setEnabled(false);
    frame();
    EXPECT_TRUE(visibility->seen(a));
    EXPECT_EQ(counters["A"]->left, 0);
}

TEST_F(VisibilityTest, TheScreensShapeDecidesWhatIsAtTheSide) {
    // 60 degrees tall: at 10 ahead the view is 5.77 high, 3.25 wide each side in portrait.
    GameObject& a = vehicle("A", {4.5, 0, 10});
    frame();
    EXPECT_FALSE(visibility->seen(a));
    world.setResolution(960, 540, false);
    frame();
    EXPECT_TRUE(visibility->seen(a));
    world.setResolution(540, 960, false);
    frame();
    EXPECT_EQ(counters["A"]->left, 1);
}

TEST_F(VisibilityTest, FarClipAndOrthographicBoundsCount) {
    GameObject& far = vehicle("Far", {0, 0, 990});
    frame();
    EXPECT_TRUE(visibility->seen(far));
    camera->farClip = 900;
    frame();
    EXPECT_FALSE(visibility->seen(far));
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->farClip = 2000;
    far.transform().setPosition({2.5, 0, 990});  // 2.81 wide each side: still in
    frame();
    EXPECT_TRUE(visibility->seen(far));
    far.transform().setPosition({3.5, 0, 990});
    frame();
    EXPECT_FALSE(visibility->seen(far));
}

// The seen list carries over from pass to pass: what is seen again keeps its
// place, the newly seen join in index order, a destroyed object's slot taken
// by a new one is another object. Asked object by object (a sorted search),
// and told in index order when many leave at once.
TEST_F(VisibilityTest, SeenObjectsComingAndGoingKeepTheListInIndexOrder) {
    std::vector<std::string> told;
    std::vector<GameObject*> v;
    auto ahead = [](int i) { return Vec3{-2.5 + i, 0, 10}; };
    auto behind = [](int i) { return Vec3{-2.5 + i, 0, -50}; };
    for (int i = 0; i < 6; ++i) {
        v.push_back(&vehicle("V" + std::to_string(i), i % 2 ? behind(i) : ahead(i)));
        counters["V" + std::to_string(i)]->order = &told;
    }
    auto expectSeen = [&](std::vector<int> seen) {
        for (int i = 0; i < static_cast<int>(v.size()); ++i) {
            if (!v[static_cast<std::size_t>(i)]) continue;
            bool want = std::find(seen.begin(), seen.end(), i) != seen.end();
            EXPECT_EQ(visibility->seen(*v[static_cast<std::size_t>(i)]), want) << "V" << i;
        }
    };
    frame();
    expectSeen({0, 2, 4});
    v[1]->transform().setPosition(ahead(1));
    v[5]->transform().setPosition(ahead(5));
    v[2]->transform().setPosition(behind(2));
    frame();
    expectSeen({0, 1, 4, 5});
    EXPECT_EQ(told, std::vector<std::string>{"V2"});
    world.destroy(*v[0]);
    frame();  // the removal is done by the end of this frame
    v[0] = nullptr;
    v.push_back(&vehicle("V6", ahead(0)));
    counters["V6"]->order = &told;
    v[3]->transform().setPosition(ahead(3));
    frame();
    expectSeen({1, 3, 4, 5, 6});
    EXPECT_EQ(told, std::vector<std::string>{"V2"});  // a destroyed object is told nothing
    // All of them out at once: told in the order of their handles.
    std::vector<GameObject*> out;
    for (int i : {1, 3, 4, 5, 6}) {
        v[static_cast<std::size_t>(i)]->transform().setPosition(behind(i));
        out.push_back(v[static_cast<std::size_t>(i)]);
    }
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        return std::pair(a->handleIndex(), a->handleGeneration()) < std::pair(b->handleIndex(), b->handleGeneration());
    });
    std::vector<std::string> expected{"V2"};
    for (const GameObject* o : out) expected.push_back(o->name());
    frame();
    expectSeen({});
    EXPECT_EQ(told, expected);
    // And back: each is seen again, and leaves again once.
    for (int i : {1, 3, 4, 5, 6}) v[static_cast<std::size_t>(i)]->transform().setPosition(ahead(i % 6));
    frame();
    expectSeen({1, 3, 4, 5, 6});
}

// World bounds are kept between frames while nothing moves: every change that
// reaches the renderer's pose (an ancestor moved after the bounds were read, a
// scale, a re-parent, a new local box) shows at the next ask, as a fresh box would.
TEST(WorldBounds, KeptBoundsFollowEveryChangeOfPoseAndBox) {
    World world;
    GameObject& root = world.createObject("Root");
    GameObject& mid = world.createObject("Mid", &root);
    GameObject& leaf = world.createObject("Leaf", &mid);
    GameObject& other = world.createObject("Other");
    other.transform().setPosition({100, 0, 0});
    auto* r = leaf.add<BoxRenderer>();
    r->box = {{0, 1, 0}, {0.5, 0.5, 0.5}};
    auto expectBox = [&](Vec3 center, Vec3 extents) {
        Bounds b = r->worldBounds();
        EXPECT_NEAR(b.center.x, center.x, 1e-9);
        EXPECT_NEAR(b.center.y, center.y, 1e-9);
        EXPECT_NEAR(b.center.z, center.z, 1e-9);
        EXPECT_NEAR(b.extents.x, extents.x, 1e-9);
        EXPECT_NEAR(b.extents.y, extents.y, 1e-9);
        EXPECT_NEAR(b.extents.z, extents.z, 1e-9);
    };
    expectBox({0, 1, 0}, {0.5, 0.5, 0.5});
    root.transform().setPosition({0, 0, 10});
    expectBox({0, 1, 10}, {0.5, 0.5, 0.5});
    root.transform().setPosition({0, 0, 20});  // twice without a read between
    root.transform().setPosition({0, 0, 30});
    expectBox({0, 1, 30}, {0.5, 0.5, 0.5});
    mid.transform().setLocalScale({2, 2, 2});
    expectBox({0, 2, 30}, {1, 1, 1});
    root.transform().setRotation(Quat::fromEuler({0, 0, 90}));  // y up turns to -x
    expectBox({-2, 0, 30}, {1, 1, 1});
    leaf.transform().setParent(&other.transform(), false);
    expectBox({100, 1, 0}, {0.5, 0.5, 0.5});
    r->box = {{0, 0, 0}, {1, 2, 3}};
    expectBox({100, 0, 0}, {1, 2, 3});
    other.transform().setLocalPosition({0, 5, 0});
    expectBox({0, 5, 0}, {1, 2, 3});
    // A move keeps the extents; a turn of the object itself makes them again.
    leaf.transform().setLocalRotation(Quat::fromEuler({0, 90, 0}));
    expectBox({0, 5, 0}, {3, 2, 1});
    other.transform().setLocalPosition({0, 7, 0});
    expectBox({0, 7, 0}, {3, 2, 1});
    leaf.transform().setLocalScale({2, 1, 1});
    expectBox({0, 7, 0}, {3, 2, 2});
}

}  // namespace
}  // namespace zel
