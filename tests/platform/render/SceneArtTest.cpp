// Per scene load: every renderer's art is built and handed to the device
// before the scene's first frame is drawn, art the new scene no longer uses is
// dropped, and screen anchors follow the camera through resizes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/render/FilledImage.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/Texture.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/gl/RenderDevice.h"
#include "platform/render/text/Text3D.h"
#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// Records what it is asked to upload and draw, in order.
struct RecordingDevice final : RenderDevice {
    std::vector<std::string>* log;
    explicit RecordingDevice(std::vector<std::string>* l) : log(l) {}
    const char* name() const override { return "recording"; }
    void prepare(const Mesh& m) override { log->push_back("mesh " + m.name()); }
    void prepare(const Texture& t) override { log->push_back("texture " + t.name()); }
    // The call count is part of the entry, so "draw 1" matches only a frame that made exactly one
    // draw call.
    void draw(const Frame& f) override { log->push_back("draw " + std::to_string(f.drawCalls())); }
};

// Planks is named only by the Crate material, so its upload shows that art is followed from
// renderer to material to texture. Pole has a colour and no texture.
const char* kArt = R"({"meshes": {"Crate": {"shape": "box"}, "Pole": {"shape": "cylinder"}},
    "textures": {"Planks": {"kind": "stripes"}},
    "materials": {"Crate": {"texture": "Planks"}, "Pole": {"color": [1, 0, 0, 1]}}})";

// The inactive Hidden is this scene's only user of the Pole art, which tells uploading from
// drawing: both meshes are uploaded, yet the frame has one draw call, for Crate.
const char* kFirst = R"({"objects": [{"name": "Cam", "behaviours": [{"class": "Camera"}]},
    {"name": "Crate", "transform": {"position": [0, 0, 5]}, "behaviours": [{"class": "MeshRenderer", "mesh": "Crate", "materials": ["Crate"]}]},
    {"name": "Hidden", "active": false, "transform": {"position": [0, 0, 5]},
     "behaviours": [{"class": "MeshRenderer", "mesh": "Pole", "materials": ["Pole"]}]}]})";

// Drops Crate and uses Pole on an active object, so one load covers both art that is kept and art
// that is swept.
const char* kSecond = R"({"objects": [{"name": "Cam", "behaviours": [{"class": "Camera"}]},
    {"name": "Pole", "transform": {"position": [0, 0, 5]}, "behaviours": [{"class": "MeshRenderer", "mesh": "Pole", "materials": ["Pole"]}]}]})";

}  // namespace

TEST(SceneArt, IsBuiltAndUploadedBeforeTheFirstFrameAndSweptOnTheNextLoad) {
    test::TestWorld tw;
    std::vector<std::string> log;
    auto rm = std::make_unique<RenderModule>(std::make_unique<RecordingDevice>(&log), nullptr);
    std::string err;
    ASSERT_TRUE(ArtLibrary::of(tw.world()).addDescriptions(nlohmann::json::parse(kArt), "t", err)) << err;
    tw->addModule(std::move(rm));
    ASSERT_TRUE(tw.loadText(kFirst)) << tw.lastError();
    tw.frame();
    // Inactive objects' art too: it is there when they are shown.
    ASSERT_GE(log.size(), 4u);
    auto drawAt = std::find(log.begin(), log.end(), "draw 1") - log.begin();
    for (const char* up : {"mesh Crate", "texture Planks", "mesh Pole"}) {
        // An entry that was never logged is found at end(), giving log.size(), which can't be less
        // than drawAt, so a missing upload fails the check as well.
        auto at = std::find(log.begin(), log.end(), up) - log.begin();
        EXPECT_LT(at, drawAt) << up;
    }
    EXPECT_TRUE(ArtLibrary::of(tw.world()).texture("Planks"));
    int built = ArtLibrary::of(tw.world()).built();

    log.clear();
    ASSERT_TRUE(tw.loadText(kSecond)) << tw.lastError();
    tw.frame();
    EXPECT_EQ(ArtLibrary::of(tw.world()).built(), built);  // the pole was already built: nothing new
    // The crate's mesh, material and texture went with the first scene.
    EXPECT_EQ(ArtLibrary::of(tw.world()).cached(), 2u);
    // Though not built again, the pole's mesh is still passed to prepare() for the new scene,
    // ahead of the frame's drawing.
    EXPECT_EQ(log.front(), "mesh Pole");
    EXPECT_EQ(log.back(), "draw 1");
}

TEST(ScreenAnchor, KeepsItsViewportPointThroughResizes) {
    test::TestWorld tw;
    // The camera sits away from the origin, so an anchor that ignored its position would be
    // caught. Viewport (1, 1) is the top right: Corner's x is 100 + 4.5 - 0.5 = 104 after the
    // offset.
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "UI", "transform": {"position": [100, 0, 0]}, "behaviours": [{"class": "Camera", "orthographic": true, "orthographicSize": 8}]},
        {"name": "Corner", "behaviours": [{"class": "ScreenAnchor", "camera": "/UI", "x": 1, "y": 1, "distance": 10, "offset": [-0.5, -0.5, 0]}]},
        {"name": "Centre", "behaviours": [{"class": "ScreenAnchor", "camera": "/UI", "x": 0.5, "y": 0.5}]}]})"))
        << tw.lastError();
    tw.frame();
    Transform& corner = tw.find("Corner")->transform();
    // 540 x 960: half height 8, half width 4.5.
    EXPECT_NEAR(corner.position().x, 100 + 4.5 - 0.5, 1e-9);
    EXPECT_NEAR(corner.position().y, 8 - 0.5, 1e-9);
    EXPECT_NEAR(corner.position().z, 10, 1e-9);
    // A square screen keeps the half height of 8 and widens the half width from 4.5 to 8, moving
    // the corner to x 107.5.
    tw->setResolution(960, 960, false);
    tw.frame();
    EXPECT_NEAR(corner.position().x, 100 + 8 - 0.5, 1e-9);
    EXPECT_NEAR(tw.find("Centre")->transform().position().x, 100, 1e-9);
    // Moved by something else, it stays put until the screen or camera changes again.
    corner.setPosition({0, 0, 0});
    tw.frame();
    EXPECT_EQ(corner.position(), Vec3(0, 0, 0));
    // Halving the size is a camera change, so the anchor is applied again and replaces the
    // position set by hand: y goes from 0 to 3.5.
    tw.find("UI")->get<Camera>()->orthographicSize = 4;
    tw.frame();
    EXPECT_NEAR(corner.position().y, 4 - 0.5, 1e-9);
}

TEST(SceneArt, ColourTweensChangeEachRenderersOwnColourOnly) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "Car", "behaviours": [{"class": "MeshRenderer", "mesh": "box", "materials": ["White", "UnlitWhite"]}],
         "children": [{"name": "Plate", "behaviours": [{"class": "Text3D", "text": "ZEL 1"}]},
                      {"name": "Gauge", "behaviours": [{"class": "FilledImage"}]}]},
        {"name": "Other", "behaviours": [{"class": "MeshRenderer", "mesh": "box", "materials": ["White"]}]}]})"))
        << tw.lastError();
    auto* car = tw.get<MeshRenderer>("Car");
    auto* other = tw.get<MeshRenderer>("Other");
    TweenOptions o;
    o.time = 0.5;
    // Starts at alpha 0 and runs to the alpha the colours already had, which is 1 here; the tween
    // reaches the object's children too.
    ASSERT_TRUE(Tweens::of(tw.world()).fadeFrom(*tw.find("Car"), 0.0f, o));
    tw.frame();
    EXPECT_LT(car->drawnMaterial(0)->color.a, 0.3f);  // one frame into an exponential ease-out
    EXPECT_LT(car->drawnMaterial(1)->color.a, 0.3f);  // every slot fades
    EXPECT_LT(tw.get<Text3D>("Plate")->color.a, 0.3f);
    EXPECT_LT(tw.get<FilledImage>("Gauge")->color.a, 0.3f);
    // With one frame already run, 0.6 s outlasts the 0.5 s tween, so final values are compared,
    // not ones partway.
    tw.advance(0.6);
    EXPECT_FLOAT_EQ(car->drawnMaterial(0)->color.a, 1.0f);
    EXPECT_TRUE(car->hasOwnMaterial(0));
    EXPECT_TRUE(car->hasOwnMaterial(1));
    EXPECT_FALSE(other->hasOwnMaterial(0));  // the shared material was never touched
    // A pointer comparison: Other draws the very material object that Car still names as its
    // shared one, so Car's fade went to materials of its own.
    EXPECT_EQ(other->drawnMaterial(0), car->sharedMaterial(0));
    ASSERT_TRUE(Tweens::of(tw.world()).colorTo(*tw.find("Car"), {1, 0, 0, 1}, o));
    tw.advance(0.6);
    EXPECT_EQ(car->drawnMaterial(0)->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(other->drawnMaterial(0)->color, Color::white());
    EXPECT_EQ(tw.get<Text3D>("Plate")->color, (Color{1, 0, 0, 1}));
}
