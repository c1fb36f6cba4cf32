// The OpenGL renderer on llvmpipe through SDL's offscreen driver: golden
// images of lit shapes, procedural textures with text and filled images, and
// several cameras with blending; then the rules one pixel at a time: clear
// modes in depth order, culling layers, shared and own materials (and their
// batches), texture offsets, alpha cut-off, transparency, camera-relative
// drawing far down the road, and the GLES 3.0 shaders.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>

#include "platform/render/Camera.h"
#include "platform/render/GlTestSupport.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "platform/tween/Tweens.h"

using namespace zel;
using namespace zel::test;

namespace {

// Art shared by the tests below, named with a leading T. The pixel checks rest on a few of these
// values: TFlat's #20c020 reads back as 32/255, 192/255, 32/255, which is the {0.125, 0.75, 0.125}
// they expect; THalf is two hard-edged halves without smoothing or mipmaps, so that no blended
// column lies between red and blue; TFade's alpha climbs from 0 at the left to 1 at the right, so
// that a cut-off picks a column.
const char* kArt = R"({
  "textures": {
    "TRoad": {"kind": "road", "width": 128, "height": 128, "lanes": 3, "seed": 2},
    "TWindows": {"kind": "windows", "width": 64, "height": 128, "rows": 8, "columns": 3, "lit": 0.5, "seed": 3},
    "TButton": {"kind": "button", "width": 128, "height": 64, "label": "GO", "icon": "right", "face": "#e04040"},
    "THalf": {"kind": "stripes", "width": 8, "height": 8, "count": 2, "direction": "vertical", "colors": ["#ff0000", "#0000ff"], "smooth": false, "mipmaps": false},
    "TFade": {"kind": "gradient", "width": 64, "height": 4, "direction": "horizontal", "colors": [[1, 1, 1, 0], [1, 1, 1, 1]], "repeat": false}
  },
  "materials": {
    "TChecker": {"shader": "lit", "texture": "Checker", "scale": [6, 6]},
    "TRed": {"shader": "lit", "color": "#d83a3a"},
    "TGreen": {"shader": "lit", "color": "#3ab04a"},
    "TBlue": {"shader": "lit", "color": "#3a6ad8"},
    "TRoad": {"shader": "unlit", "texture": "TRoad"},
    "TWindows": {"shader": "unlit", "texture": "TWindows"},
    "TButton": {"shader": "transparent", "texture": "TButton"},
    "TButtonDown": {"shader": "transparent", "texture": "TButton:pressed"},
    "TFlat": {"shader": "unlit", "color": "#20c020"},
    "THalf": {"shader": "unlit", "texture": "THalf"},
    "TCut": {"shader": "cutout", "texture": "TFade", "floats": {"_Cutoff": 0.5}},
    "TGlass": {"shader": "transparent", "color": [1, 0, 0, 0.5]}
  }
})";

// A world whose art descriptions go in before the scene is loaded, because the scene's renderers
// refer to those materials by name. The checks are EXPECT and not ASSERT since gtest's fatal
// assertions return from the function and cannot be used in a constructor.
struct Scene : GlWorld {
    Scene(int w, int h, const std::string& json) : GlWorld(w, h) {
        std::string err;
        EXPECT_TRUE(ArtLibrary::of(tw.world()).addDescriptions(nlohmann::json::parse(kArt), "test", err)) << err;
        EXPECT_TRUE(tw.loadText(json)) << tw.lastError();
    }
};

// Builds one object's JSON by pasting the pieces in unescaped: transform is the inside of a JSON
// object and behaviours the inside of an array, so either may be empty, and several entries need
// their own commas. The layer counts from 0 and matches bit 1 << layer of a camera's cullingMask.
std::string object(const std::string& name, const std::string& transform, const std::string& behaviours,
                   int layer = 0) {
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "transform": {)" + transform +
           R"(}, "behaviours": [)" + behaviours + "]}";
}

// Gives the renderer a single material, for slot 0. A mesh with more slots needs its behaviour
// written out, as the car in the last test does.
std::string mesh(const std::string& mesh, const std::string& material) {
    return R"({"class": "MeshRenderer", "mesh": ")" + mesh + R"(", "materials": [")" + material + R"("]})";
}

std::string scene(const std::vector<std::string>& objects) {
    std::string s = R"({"objects": [)";
    // The separator goes before each element except the first, since JSON allows no trailing
    // comma.
    for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? ",\n" : "") + objects[i];
    return s + "]}";
}

// It sits at the origin looking along +z, so quads placed at z = 5 are in front of it. The
// orthographic size is half the view's height: 5 on a 320-pixel image gives 32 pixels per unit,
// and 180 pixels of width show x from about -2.8 to 2.8.
const std::string kOrthoCamera = object(
    "Cam", "", R"({"class": "Camera", "orthographic": true, "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]})");

// Lit shapes of every kind under a sun, the sky and a lamp (whose local light
// needs a program variant of its own at the first frame).
std::string litShapes() {
    return scene({
        object("Cam", R"("position": [0, 2.5, -6], "rotation": [15, 0, 0])",
               R"({"class": "Camera", "fieldOfView": 50, "backgroundColor": [0.2, 0.22, 0.28, 1]})"),
        object("Sun", R"("rotation": [45, 30, 0])", R"({"class": "Light", "type": "directional", "intensity": 0.9})"),
        object("Sky", "", R"({"class": "Light", "type": "ambient", "intensity": 0.3})"),
        object("Lamp", R"("position": [1.5, 1.5, -0.5])",
               R"({"class": "Light", "type": "point", "color": [1, 0.6, 0.2], "range": 4, "intensity": 1.5})"),
        object("Floor", "", mesh("plane", "TChecker")),
        object("Box", R"("position": [-1.5, 0.5, 1], "rotation": [0, 30, 0])", mesh("box", "TRed")),
        object("Ball", R"("position": [0, 0.6, 0.4], "scale": [1.2, 1.2, 1.2])", mesh("sphere", "White")),
        object("Drum", R"("position": [1.6, 0.5, 1.2])", mesh("cylinder", "TGreen")),
        object("Cone", R"("position": [-0.9, 0.5, -1.3])", mesh("cone", "White")),
        object("Slab", R"("position": [0.9, 0.25, -1.4], "scale": [1.2, 0.5, 0.8])", mesh("roundedBox", "TBlue")),
        object("Pill", R"("position": [-0.3, 0.3, -2.7], "rotation": [0, 0, 80])", mesh("capsule", "TRed")),
        object("Ring", R"("position": [0.9, 1.6, 2.8], "rotation": [80, 20, 0])", mesh("torus", "White")),
    });
}

// The resident bytes of the shader compiler's code in this process, from
// /proc/self/smaps; -1 where no compiler library is loaded.
long compilerCodeResident() {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return -1;
    // Stays -1 until a matching mapping turns up and then starts from 0, so that a library that is
    // loaded with nothing resident (0) can be told from no library at all (-1).
    long total = -1;
    bool code = false;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        // The fields are hexadecimal, and a detail line can begin with a letter that passes for a
        // hex digit, such as the A of "Anonymous:". Only all three fields together, with the dash
        // between the addresses, mark a header.
        unsigned long from = 0, to = 0, kb = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &from, &to, perms) == 3) {  // a mapping's header
            // Each header sets the flag anew, so the Rss lines that follow count only while they
            // belong to an executable mapping of the library; its data and read-only mappings are
            // left out.
            code = std::strcmp(perms, "r-xp") == 0 && std::strstr(line, "/libLLVM");
            if (code && total < 0) total = 0;
        } else if (code && std::sscanf(line, "Rss: %lu kB", &kb) == 1) {
            // The kernel reports kB. Several matching mappings add up.
            total += static_cast<long>(kb) * 1024;
        }
    }
    std::fclose(f);
    return total;
}

}  // namespace

TEST(RenderGolden, LitShapes) {
    Scene s(180, 320, litShapes());
    // Scaled from code before the first frame, to 12 by 12 around the origin. The next test
    // repeats this line because it compares with the same golden image.
    s.tw.find("Floor")->transform().setLocalScale({12, 1, 12});
    s.tw.frame();
    expectMatchesGolden(s.shot(), "lit_shapes");
}

// The device hands the compiler's code back once it has compiled its programs
// and again after a scene's warm-up; the lamp's variant, compiled after the
// first hand-back, still draws the golden picture.
TEST(Render, TheCompilersCodeGoesAfterEachBurstOfCompilingAndComesBackWhenNeeded) {
    // The context has to exist before the question below is asked, because the driver brings its
    // compiler library into the process; asked earlier, the answer could be -1 and the test would
    // be skipped for no reason.
    glWindow();
    if (compilerCodeResident() < 0) GTEST_SKIP() << "this GL driver has no compiler library of its own";
    // (Building the device's programs maps ~35 MB of the compiler's code.)
    Scene s(180, 320, litShapes());
    // Measured before any frame is drawn, so this covers the device's own programs alone. The
    // limit of 1 MiB leaves room for a few pages still in use, yet is far below what compiling
    // maps.
    EXPECT_LT(compilerCodeResident(), 1l << 20) << "after the device compiled its programs";
    s.tw.find("Floor")->transform().setLocalScale({12, 1, 12});
    // The first frame with the lamp in it needs the variant, so the compiler's code is paged in
    // again here and has to be gone once more by the next check.
    s.tw.frame();
    EXPECT_LT(compilerCodeResident(), 1l << 20) << "after the scene's warm-up";
    expectMatchesGolden(s.shot(), "lit_shapes");
}

TEST(RenderGolden, TexturesTextAndFilledImages) {
    // Places a quad at z = 5 with the given centre and size in world units. At this camera's 32
    // pixels per unit the road of 2.4 by 4.5 covers about 77 by 144 pixels.
    auto quad = [](const std::string& n, double x, double y, double sx, double sy, const std::string& mat) {
        return object(n,
                      "\"position\": [" + std::to_string(x) + ", " + std::to_string(y) + ", 5], \"scale\": [" +
                          std::to_string(sx) + ", " + std::to_string(sy) + ", 1]",
                      mesh("quad", mat));
    };
    Scene s(
        180, 320,
        scene({
            kOrthoCamera,
            quad("Road", -1.5, 2.5, 2.4, 4.5, "TRoad"),
            quad("Tower", 1.5, 2.5, 2, 4, "TWindows"),
            quad("Go", -1.3, -1.2, 2.4, 1.2, "TButton"),
            quad("GoDown", 1.3, -1.2, 2.4, 1.2, "TButtonDown"),
            object(
                "Label", R"("position": [0, -2.6, 5])",
                R"({"class": "Text3D", "text": "Zelvorin 250 m", "size": 0.6, "alignment": "center", "anchor": "middleCenter", "color": [1, 0.85, 0.2, 1]})"),
            object(
                "Dial", R"("position": [-1.5, -4, 5])",
                R"({"class": "FilledImage", "width": 1.4, "height": 1.4, "fillMethod": "radial", "fillOrigin": "top", "fillAmount": 0.6, "color": [0.3, 0.8, 1, 1]})"),
            object(
                "Bar", R"("position": [1.2, -4, 5])",
                R"({"class": "FilledImage", "width": 2.2, "height": 0.5, "fillAmount": 0.4, "color": [0.9, 0.3, 1, 1]})"),
        }));
    s.tw.frame();
    expectMatchesGolden(s.shot(), "textures_text_fills");
}

// Left and Right share the image by viewport and see layer 0 (mask 1); Overlay covers the whole
// width, sees only layer 5 (mask 32 = 1 << 5) and, with clear mode 1, keeps the colour beneath it.
// At 40 pixels per unit the 3-unit glass spans columns 30 to 150, so it blends over both halves
// across the seam at 90. The fade loses its left half to the cut-off and shows from column 90 on.
TEST(RenderGolden, CamerasViewportsAndBlending) {
    Scene s(
        180, 320,
        scene({
            object(
                "Left", R"("position": [0, 1, -5])",
                R"({"class": "Camera", "viewport": [0, 0, 0.5, 1], "backgroundColor": [0.1, 0.2, 0.5, 1], "cullingMask": 1})"),
            object(
                "Right", R"("position": [0, 0, -5])",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 2, "viewport": [0.5, 0, 0.5, 1], "depth": 1, "backgroundColor": [0.25, 0.25, 0.25, 1], "cullingMask": 1})"),
            object(
                "Overlay", R"("position": [50, 0, 0])",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 4, "depth": 2, "clearMode": 1, "cullingMask": 32})"),
            object("Ball", "", mesh("sphere", "White")),
            object("Box", R"("position": [0.8, -0.6, 0.5], "rotation": [20, 40, 0])", mesh("box", "TRed")),
            object("Glass", R"("position": [50, 1, 3], "scale": [3, 1.5, 1])", mesh("quad", "TGlass"), 5),
            object("Fade", R"("position": [50, -1.5, 3], "scale": [3, 1.5, 1])", mesh("quad", "TCut"), 5),
        }));
    s.tw.frame();
    // One view for each camera, also for those that fill only a part of the image.
    EXPECT_EQ(s.render->stats().lastViews, 3);
    expectMatchesGolden(s.shot(), "cameras_blending");
}

// Back is a perspective camera and Front an orthographic one, both at the origin, and the unit
// square at z = 5 lies at the centre for both. The corner pixel is outside the square in either
// view, so it shows whichever clear colour was left there.
TEST(Render, CamerasClearInDepthOrder) {
    Scene s(
        64, 64,
        scene({
            object("Back", "", R"({"class": "Camera", "depth": 0, "backgroundColor": [1, 0, 0, 1]})"),
            object("Front", "",
                   R"({"class": "Camera", "depth": 1, "clearMode": 1, "orthographic": true, "orthographicSize": 4})"),
            object("Square", R"("position": [0, 0, 5])", mesh("quad", "TFlat")),
        }));
    s.tw.frame();
    Image img = s.shot();
    EXPECT_TRUE(near(px(img, 32, 32), {0.125f, 0.75f, 0.125f, 1}));  // drawn by both, green on top
    EXPECT_TRUE(near(px(img, 2, 2), {1, 0, 0, 1}));                  // the back camera's clear
    // The colour-clearing camera last: it wipes what the other drew.
    s.tw.find("Back")->get<Camera>()->depth = 5;
    // With an empty mask Back contributes nothing but its clear. Otherwise it would draw the
    // square again after clearing, and the centre would be green whether or not the clear had come
    // last.
    s.tw.find("Back")->get<Camera>()->cullingMask = 0;
    s.tw.frame();
    img = s.shot();
    EXPECT_TRUE(near(px(img, 32, 32), {1, 0, 0, 1}));
    // A camera that clears nothing draws over what the cameras before it left.
    s.tw.find("Back")->get<Camera>()->clearMode = CameraClear::Nothing;
    // Back still comes last by its depth of 5 but now neither clears nor draws, so Front's blue
    // has to survive in the corner.
    s.tw.find("Front")->get<Camera>()->clearMode = CameraClear::Color;
    s.tw.find("Front")->get<Camera>()->backgroundColor = {0, 0, 1, 1};
    s.tw.frame();
    img = s.shot();
    EXPECT_TRUE(near(px(img, 2, 2), {0, 0, 1, 1}));
}

// Mask 8 is 1 << 3, so layer 3 is drawn and layer 4 is not. At 8 pixels per unit (64 pixels for 2
// * 4 units) the squares at x = -2 and x = 2 are centred on columns 16 and 48.
TEST(Render, CullingLayersDecideWhatEachCameraDraws) {
    Scene s(
        64, 64,
        scene({
            object(
                "Cam", "",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 4, "backgroundColor": [0, 0, 0, 1], "cullingMask": 8})"),
            object("Seen", R"("position": [-2, 0, 5])", mesh("quad", "TFlat"), 3),
            object("Hidden", R"("position": [2, 0, 5])", mesh("quad", "TFlat"), 4),
        }));
    s.tw.frame();
    Image img = s.shot();
    EXPECT_GT(px(img, 16, 32).g, 0.5f);
    EXPECT_LT(px(img, 48, 32).g, 0.05f);
    EXPECT_EQ(s.render->stats().lastDrawCalls, 1);
}

// The view is 2 units high on 32 pixels, so 16 pixels per unit: A, B and C at x = -2, 0 and 2 are
// centred on columns 16, 48 and 80 of the 96, which is where the colours are read at the end.
TEST(Render, SharedMaterialsBatchAndOwnCopiesStandAlone) {
    Scene s(
        96, 32,
        scene({
            object(
                "Cam", "",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 1, "backgroundColor": [0, 0, 0, 1]})"),
            object("A", R"("position": [-2, 0, 5])", mesh("quad", "TFlat")),
            object("B", R"("position": [0, 0, 5])", mesh("quad", "TFlat")),
            object("C", R"("position": [2, 0, 5])", mesh("quad", "TFlat")),
        }));
    s.tw.frame();
    EXPECT_EQ(s.render->stats().lastDrawCalls, 1);  // one material, one mesh: one instanced call
    auto* a = s.tw.get<MeshRenderer>("A");
    auto* b = s.tw.get<MeshRenderer>("B");
    // Taken from B, so that it can be compared with what A reports after A has made its own copy.
    Material* shared = b->sharedMaterial(0);
    EXPECT_FALSE(a->hasOwnMaterial(0));
    // The non-const access to the material is what makes the copy; merely asking for
    // sharedMaterial() or hasOwnMaterial() does not. Code that only wants to read should therefore
    // ask for the shared one, or it splits the renderer off its batch.
    a->material(0).color = {1, 0, 0, 1};  // A's own copy from now on
    EXPECT_TRUE(a->hasOwnMaterial(0));
    // Making a copy does not replace the shared material that the renderer refers to.
    EXPECT_EQ(a->sharedMaterial(0), shared);
    EXPECT_EQ(&a->material(0), &a->material(0));  // made once
    shared->color = {0, 0, 1, 1};                 // B and C follow the shared one; A keeps its copy
    s.tw.frame();
    // A's copy breaks the batch: one call for A, one instanced call for B and C. The renderer's
    // count and the device's own count have to agree.
    EXPECT_EQ(s.render->stats().lastDrawCalls, 2);
    EXPECT_EQ(s.render->device().lastDrawCalls(), 2);
    Image img = s.shot();
    EXPECT_TRUE(near(px(img, 16, 16), {1, 0, 0, 1}));
    EXPECT_TRUE(near(px(img, 48, 16), {0, 0, 1, 1}));
    EXPECT_TRUE(near(px(img, 80, 16), {0, 0, 1, 1}));
}

// At 16 pixels per unit the 64 pixels show x and y from -2 to 2, with rows counted from the top.
// Half fills the upper left quarter and Cut the upper right; Back fills the lower half at z = 6,
// and Glass covers its middle, columns 16 to 48, one unit nearer. Where they overlap, half of {1,
// 0, 0} plus half of {0.125, 0.75, 0.125} gives {0.5625, 0.375, 0.0625}.
TEST(Render, TextureOffsetsCutoffAndTransparency) {
    Scene s(
        64, 64,
        scene({
            object(
                "Cam", "",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 2, "backgroundColor": [0, 0, 0, 1]})"),
            object("Half", R"("position": [-1, 1, 5], "scale": [2, 2, 1])", mesh("quad", "THalf")),
            object("Cut", R"("position": [1, 1, 5], "scale": [2, 2, 1])", mesh("quad", "TCut")),
            object("Back", R"("position": [0, -1, 6], "scale": [4, 2, 1])", mesh("quad", "TFlat")),
            object("Glass", R"("position": [0, -1, 5], "scale": [2, 2, 1])", mesh("quad", "TGlass")),
        }));
    s.tw.frame();
    Image img = s.shot();
    EXPECT_TRUE(near(px(img, 8, 16), {1, 0, 0, 1}));  // left half of the stripes
    EXPECT_TRUE(near(px(img, 24, 16), {0, 0, 1, 1}));
    // Column 36 lies at u = 4.5 / 32 = 0.14 of the fade, so its alpha is about 0.14; column 60
    // lies at 0.89. The black background shows wherever a pixel is cut.
    EXPECT_LT(px(img, 36, 16).r + px(img, 36, 16).g, 0.05f);  // alpha under 0.5: cut away
    EXPECT_GT(px(img, 60, 16).r, 0.5f);                       // alpha over 0.5: kept (lit white)
    // Half-transparent red over green blends evenly.
    EXPECT_TRUE(near(px(img, 32, 48), {0.5f + 0.0625f, 0.375f, 0.0625f, 1}, 0.04f));
    // Column 4 is left of the glass, so the green there is unblended.
    EXPECT_TRUE(near(px(img, 4, 48), {0.125f, 0.75f, 0.125f, 1}));

    auto* half = s.tw.get<MeshRenderer>("Half");
    // Column 8 samples u = 0.25 + 0.5 = 0.75, the blue half. Column 24 samples 0.75 + 0.5 = 1.25,
    // which wraps to 0.25, the red half, so the swap also needs the texture to repeat.
    half->material(0).setTextureOffset("_MainTex", {0.5f, 0});   // scrolls by half a tile
    half->material(0).setTextureOffset("_BumpMap", {0.25f, 0});  // kept, not drawn
    auto* cut = s.tw.get<MeshRenderer>("Cut");
    // Column 38 has an alpha of 6.5 / 32 = 0.2, which the old limit of 0.5 cut away and 0.1 lets
    // through. The value goes into this renderer's own copy, so TCut itself keeps 0.5.
    cut->material(0).setFloat("_Cutoff", 0.1f);
    s.tw.frame();
    img = s.shot();
    EXPECT_TRUE(near(px(img, 8, 16), {0, 0, 1, 1}));
    EXPECT_TRUE(near(px(img, 24, 16), {1, 0, 0, 1}));
    EXPECT_GT(px(img, 38, 16).r, 0.1f);  // now kept
    EXPECT_FLOAT_EQ(half->material(0).textureOffset("_BumpMap").u, 0.25f);
}

TEST(Render, FarDownTheRoadDrawsTheSamePixels) {
    // The same scene moved along z as a whole: camera, ball and box keep their distances, so the
    // image should not depend on z. The camera's offset of 2.5 is exact in binary and adds no
    // rounding of its own.
    auto at = [](double z) {
        std::string zs = std::to_string(z), cz = std::to_string(z - 2.5);
        return scene({
            object("Cam", "\"position\": [0, 1, " + cz + "], \"rotation\": [10, 0, 0]",
                   R"({"class": "Camera", "backgroundColor": [0, 0, 0, 1]})"),
            object("Sun", R"("rotation": [40, 20, 0])", R"({"class": "Light"})"),
            object("Ball", "\"position\": [0.3, 0.5, " + zs + "]", mesh("sphere", "TRed")),
            object("Box", "\"position\": [-1, 0, " + std::to_string(z + 2) + "]", mesh("box", "TBlue")),
        });
    };
    Scene near0(96, 96, at(0));
    near0.tw.frame();
    Image a = near0.shot();
    Scene far(96, 96, at(200000));
    far.tw.frame();
    Image b = far.shot();
    int differ = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) differ += !(a.at(x, y) == b.at(x, y));
    EXPECT_LE(differ, 10);  // a float grid at z = 200000 is 0.0156 wide: drawn absolute, edges would shift
    EXPECT_GT(a.average(0, 0, 96, 96).r, 0.05f);  // the shapes are there to compare
}

// At 16 pixels per unit the square at x = -1 covers columns 8 to 24, and column 16 is its centre.
// The pixel stops being green once the offset passes half a unit in x or y, well within the
// shake's 1.5.
TEST(Render, ShakeOffsetsMoveWhatIsDrawnNotTheTransform) {
    Scene s(
        64, 64,
        scene({
            object(
                "Cam", "",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 2, "backgroundColor": [0, 0, 0, 1]})"),
            object("Square", R"("position": [-1, 0, 5])", mesh("quad", "TFlat")),
        }));
    GameObject* sq = s.tw.find("Square");
    TweenOptions o;
    o.time = 10;
    Tweens::of(s.tw.world()).shakePosition(*sq, {1.5, 1.5, 0}, o);
    int moved = 0;
    for (int i = 0; i < 10; ++i) {
        s.tw.frame();
        Image img = s.shot();
        // Counts the frames in which the square has left its centre pixel. A single one is enough,
        // since a shake may also pass close to zero, while the transform is compared exactly in
        // every frame.
        moved += !near(px(img, 16, 32), {0.125f, 0.75f, 0.125f, 1});
        EXPECT_EQ(sq->transform().position(), Vec3(-1, 0, 5));
    }
    EXPECT_GT(moved, 0);
}

TEST(Render, ShadersCompileForGles30WithOnlyTheVersionLineChanged) {
    WindowOptions o;
    o.hidden = true;
    o.gles = true;
    o.width = 32;
    o.height = 32;
    std::string err;
    auto es = Window::open(o, err);
    if (!es) GTEST_SKIP() << "no GLES 3.0 context here: " << err;
    {
        // The device lives in a scope of its own so that it is destroyed, and its GL objects
        // deleted, while the ES context that owns them still exists; es.reset() comes after that.
        GlDevice device(true);
        EXPECT_TRUE(device.ready(&err)) << err;
    }
    es.reset();
    glWindow()->makeCurrent();  // back on the desktop context the other tests share
}

// The wall fills the view at z = 5. The spot hangs 3 units before it and the lamp 1 unit. An
// ambient light of intensity 0 is set explicitly so that places no lamp reaches can be held to
// black.
TEST(Render, PointAndSpotLightsReachOnlyWhereTheyShine) {
    Scene s(
        64, 64,
        scene({
            object(
                "Cam", "",
                R"({"class": "Camera", "orthographic": true, "orthographicSize": 4, "backgroundColor": [0, 0, 0, 1]})"),
            object("Dark", "", R"({"class": "Light", "type": "ambient", "intensity": 0})"),
            object("Headlight", R"("position": [-2, 0, 2])",
                   R"({"class": "Light", "type": "spot", "spotAngle": 30, "range": 10, "intensity": 2})"),
            object("Lamp", R"("position": [2, 0, 4])",
                   R"({"class": "Light", "type": "point", "range": 2, "intensity": 2})"),
            object("Wall", R"("position": [0, 0, 5], "scale": [8, 8, 1])", mesh("quad", "White")),
        }));
    s.tw.frame();
    Image img = s.shot();
    // The brightness, 0 to 3, at a point of the wall in world units: 8 pixels per unit from the
    // centre, with y turned over because rows count downwards. For example (-2, 1.6) reads column
    // 16, row 19.
    auto lum = [&](double x, double y) {
        Color c = px(img, static_cast<int>(32 + 8 * x), static_cast<int>(32 - 8 * y));
        return c.r + c.g + c.b;
    };
    EXPECT_GT(lum(-2, 0), 1.5);         // in the spot's cone
    // 1.6 up at a distance of 3 is 28 degrees off the axis. That is outside because spotAngle is
    // the full opening, 15 degrees to each side.
    EXPECT_LT(lum(-2, 1.6), 0.05);      // outside it, same distance
    EXPECT_GT(lum(2, 0), 1.0);          // next to the lamp (half its range away: a quarter of it)
    // The distance to the lamp is the root of 2 * 2 + 1 * 1, about 2.24, over its range of 2; from
    // the spot's axis the point is about 34 degrees away.
    EXPECT_LT(lum(0, 0), 0.05);         // beyond the lamp's range and the cone
    EXPECT_GT(lum(2, 0), lum(2, 1.2));  // fading with distance
}

// The art library's meshes let their vertices and indices go once the device
// holds them, keeping what drawing needs (bounds, index ranges); a device that
// uploads them again gets them built again from the description, to the same
// pixels.
TEST(Render, UploadedArtMeshesDropTheirDataAndAnotherUploadBuildsItAgain) {
    // A mesh of two parts in two material slots, so that it has two index ranges. The second range
    // does not begin at index 0, which makes it worth checking once the indices are gone.
    const char* kCar = R"({"meshes": {"TCar": {"shape": "compound", "parts": [
        {"shape": "box", "size": [2, 1, 4], "slot": 0},
        {"shape": "cylinder", "radius": 0.4, "height": 0.3, "rotation": [0, 0, 90], "position": [1, -0.5, 1.2], "slot": 1}]}}})";
    std::string car = R"({"class": "MeshRenderer", "mesh": "TCar", "materials": ["TRed", "TBlue"]})";
    GlWorld s(96, 96);
    ArtLibrary& art = ArtLibrary::of(s.tw.world());
    std::string err;
    ASSERT_TRUE(art.addDescriptions(nlohmann::json::parse(kArt), "test", err)) << err;
    ASSERT_TRUE(art.addDescriptions(nlohmann::json::parse(kCar), "car", err)) << err;
    ASSERT_TRUE(s.tw.loadText(scene({object("Cam", R"("position": [0, 3, -7], "rotation": [20, 0, 0])",
                                            R"({"class": "Camera", "backgroundColor": [0, 0, 0, 1]})"),
                                     object("Sun", R"("rotation": [40, 20, 0])", R"({"class": "Light"})"),
                                     object("Car", R"("rotation": [0, 30, 0])", car),
                                     object("Ball", R"("position": [-2, 0.5, 1])", mesh("sphere", "TGreen"))})))
        << s.tw.lastError();
    // Everything compared later is copied here, before the first frame, because drawing uploads
    // the meshes and empties their arrays. The pointers lead to the same mesh objects that the
    // renderers draw.
    std::shared_ptr<Mesh> carMesh = art.mesh("TCar"), ball = art.mesh("sphere");
    ASSERT_TRUE(carMesh && ball);
    const std::vector<Vertex> carVertices = carMesh->vertices, ballVertices = ball->vertices;
    const std::vector<std::uint32_t> carIndices = carMesh->indices, ballIndices = ball->indices;
    const SubMesh wheels = carMesh->subMesh(1), whole = ball->subMesh(0);
    const Aabb box = carMesh->bounds();

    s.tw.frame();
    Image first = s.shot();
    for (Mesh* m : {carMesh.get(), ball.get()}) {
        EXPECT_TRUE(m->dataDropped()) << m->name();
        EXPECT_TRUE(m->vertices.empty() && m->indices.empty()) << m->name();
        // Clearing a vector keeps its allocation, so only a capacity of 0 shows that the memory
        // was given back.
        EXPECT_EQ(m->vertices.capacity(), 0u) << m->name();
    }
    EXPECT_EQ(carMesh->subMesh(1).first, wheels.first);
    EXPECT_EQ(carMesh->subMesh(1).count, wheels.count);
    EXPECT_EQ(ball->subMesh(0).count, whole.count);  // one range over every index, kept without them
    EXPECT_EQ(carMesh->bounds().max.x, box.max.x);
    EXPECT_GT(first.average(0, 0, 96, 96).r, 0.02f);  // the shapes are there to compare

    // The GPU copies go (as with a new context): the next frame uploads them again.
    carMesh->gpu().handle.reset();
    ball->gpu().handle.reset();
    s.tw.frame();
    Image again = s.shot();
    int differ = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) differ += !(first.at(x, y) == again.at(x, y));
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(carMesh->dataDropped() && ball->dataDropped());

    // Built again, the data is what it was.
    const Mesh& rebuilt = carMesh->data();
    EXPECT_FALSE(carMesh->dataDropped());
    // Fatal, because the loop indexes both arrays by the same counter.
    ASSERT_EQ(rebuilt.vertices.size(), carVertices.size());
    for (std::size_t i = 0; i < carVertices.size(); ++i) {
        const Vertex &a = rebuilt.vertices[i], &b = carVertices[i];
        // Compared exactly and not within a tolerance: the same description has to give the same
        // bits, or the picture could change after a lost context.
        EXPECT_TRUE(a.px == b.px && a.py == b.py && a.pz == b.pz && a.nx == b.nx && a.u == b.u && a.v == b.v) << i;
    }
    EXPECT_EQ(rebuilt.indices, carIndices);
    EXPECT_EQ(ball->data().indices, ballIndices);
    EXPECT_EQ(ball->data().vertices.size(), ballVertices.size());
}
