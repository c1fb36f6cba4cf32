// The MORE page's options on the real scenes: every button and text of the
// run screen and of the title's panels stays inside the screen at each
// interface size and window shape, no two buttons (nor the run screen's
// counters and dial) overlap, grows with the size, and no text is
// smaller than 1/40 of the screen's height at 100 %; left-handed swaps brake
// and nitro and nothing else; the saved keys read back with a damaged entry
// falling back to its defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/BIKESelection.h"
#include "menus/MoreSettings.h"
#include "menus/PrefsArrayCodec.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "support/TestWorld.h"

namespace {

using zel::GameObject;
using zel::Vec3;

struct Shape {
    int w, h;
};

// Where an object shows, in the UI camera's view units from its middle: a
// button's quad (its world scale), or a text's height (its size times scale).
// `solid`: a button, or one of the backs a run screen piece draws, which no
// other may cover.
struct Seen {
    std::string name;
    double x, y, halfW, halfH;
    bool isText;
    bool solid = false;
    const GameObject* parent = nullptr;
    bool button = false;  // takes a press (has a collider)
};

bool isBack(const std::string& name) {
    for (const char* b : {"CoinBack", "DistanceBack", "RivalBack", "Dial", "SpeedBarBack", "NitroGaugeBack",
                          "GhostMarkerBack", "ReplayBadgeBack"})
        if (name == b) return true;
    return false;
}

void collect(GameObject& o, const Vec3& cam, std::vector<Seen>& out) {
    if (!o.activeInHierarchy()) return;
    const Vec3 p = o.transform().position() - cam;
    const Vec3 s = o.transform().lossyScale();
    const GameObject* parent = o.transform().parent() ? &o.transform().parent()->gameObject() : nullptr;
    if (o.get<zel::BoxCollider>() || isBack(o.name()))
        out.push_back({o.name(), p.x, p.y, std::abs(s.x) / 2, std::abs(s.y) / 2, false, true, parent,
                       o.get<zel::BoxCollider>() != nullptr});
    // A text by its laid-out block (its width is the layout's).
    if (auto* t = o.get<zel::Text3D>(); t && !t->text.empty()) {
        const zel::Aabb box = t->layout().box;
        out.push_back({o.name(), p.x + box.center().x * s.x, p.y + box.center().y * s.y,
                       box.size().x * std::abs(s.x) / 2, box.size().y * std::abs(s.y) / 2, true});
    }
    for (zel::Transform* c : o.transform().children()) collect(c->gameObject(), cam, out);
}

class InterfaceSizeOnScreen : public ::testing::TestWithParam<std::tuple<int, Shape>> {
protected:
    void SetUp() override {
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("tiltPlayTimes", 3);
        zel::Prefs::setInt("InterfaceSize", std::get<0>(GetParam()));
        BIKESelection::BIKEIndex = 0;
    }
    // Every button and text under `root` lies inside the view (texts by their
    // laid-out block); no two solids under it
    // or under `beside` (what shares its screen) overlap. `shown`: pieces that
    // show only at times (an offer, a badge), shown for the check.
    void expectInside(const std::string& root, const std::vector<std::string>& beside = {},
                      const std::vector<std::string>& shown = {}) {
        const Shape shape = std::get<1>(GetParam());
        tw->setResolution(shape.w, shape.h, false);
        tw.advance(2.0);  // the panels' entrances are over
        for (const std::string& p : shown) tw.find(p)->setActive(true);
        zel::Camera* cam = tw.get<zel::Camera>(camera_);
        ASSERT_NE(cam, nullptr);
        const double halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
        std::vector<Seen> seen;
        collect(*tw.find(root), cam->position(), seen);
        ASSERT_FALSE(seen.empty()) << root;
        for (const std::string& b : beside) collect(*tw.find(b), cam->position(), seen);
        for (const Seen& s : seen) {
            SCOPED_TRACE(root + ": " + s.name);
            EXPECT_LE(std::abs(s.x) + s.halfW, halfW + 1e-6);
            EXPECT_LE(std::abs(s.y) + s.halfH, halfH + 1e-6);
            if (s.isText && std::get<0>(GetParam()) == 100 && shape.w * 16 == shape.h * 9) {
                EXPECT_GE(2 * s.halfH, 2 * halfH / 40 - 1e-6) << "text smaller than 1/40 of the screen";
            }
        }
        // Pieces of one group (the dial and its speed strip) are laid out
        // together; two buttons never overlap, in one group or not.
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const Seen &a = seen[i], &b = seen[j];
                if (!a.solid || !b.solid || (a.parent == b.parent && !(a.button && b.button))) continue;
                const bool apart =
                    std::abs(a.x - b.x) >= a.halfW + b.halfW - 1e-6 || std::abs(a.y - b.y) >= a.halfH + b.halfH - 1e-6;
                EXPECT_TRUE(apart) << root << ": " << a.name << " overlaps " << b.name;
            }
    }
    zel::test::TestWorld tw;
    std::string camera_;
};

TEST_P(InterfaceSizeOnScreen, RunScreenStaysInside) {
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    camera_ = "/UI/UICamera";
    tw.find("/UI/HUD/GhostMarkerHolder/GhostMarker")->setActive(true);  // shown beside the rival in a run
    expectInside("/UI/HUD");
    tw.find("/UI/PauseMenu")->setActive(true);
    expectInside("/UI/PauseMenu");
    tw.find("/UI/GameEndMenu")->setActive(true);
    expectInside("/UI/GameEndMenu");
}

// Left-handed: brake, speedometer and nitro mirrored; a replay's badge in the
// ghost marker's place (the taller of the two).
TEST_P(InterfaceSizeOnScreen, LeftHandedRunScreenStaysInside) {
    zel::Prefs::setInt("LeftHanded", 1);
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    camera_ = "/UI/UICamera";
    expectInside("/UI/HUD", {}, {"/UI/HUD/ReplayBadgeHolder/ReplayBadge"});
}

TEST_P(InterfaceSizeOnScreen, TitlePanelsStayInside) {
    ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
    camera_ = "/UI/UICamera";
    expectInside("/UI/TitleMenu");
    for (const char* panel : {"/UI/SettingsMenu", "/UI/MoreMenu", "/UI/QuitMenu", "/UI/RewardMenu"}) {
        tw.find(panel)->setActive(true);
        expectInside(panel, {"/UI/CoinBalance"});  // the balance stays over every panel, top-right
        tw.find(panel)->setActive(false);
    }
}

// The MORE page with its longest refusal (the longest key name): the message
// fits the screen's width, and the dark backing lies under every row and
// inside the screen.
TEST_P(InterfaceSizeOnScreen, MorePageMessageFitsAndBackingHoldsItsRows) {
    ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
    camera_ = "/UI/UICamera";
    tw.find("/UI/MoreMenu")->setActive(true);
    tw.find("/UI/MoreMenu/MoreMessage")->get<zel::Text3D>()->text = "RIGHTCONTROL: ALREADY STEER RIGHT";
    expectInside("/UI/MoreMenu", {"/UI/CoinBalance"});
    const Vec3 cam = tw.find("/UI/UICamera")->transform().position();
    const GameObject* back = tw.find("/UI/MoreMenu/MoreBackingSpot/MoreBacking/MoreBackingPanel");
    ASSERT_NE(back, nullptr);
    const Vec3 bp = back->transform().position() - cam, bs = back->transform().lossyScale();
    const zel::Camera* view = tw.get<zel::Camera>(camera_);
    const double halfH = view->orthographicSize, halfW = halfH * view->aspect();
    EXPECT_LE(std::abs(bp.x) + std::abs(bs.x) / 2, halfW + 1e-6) << "the backing runs past the screen's sides";
    EXPECT_LE(std::abs(bp.y) + std::abs(bs.y) / 2, halfH + 1e-6) << "the backing runs past the screen's top or foot";
    for (zel::Transform* c : tw.find("/UI/MoreMenu")->transform().children()) {
        if (!c->gameObject().get<zel::BoxCollider>()) continue;
        SCOPED_TRACE(c->gameObject().name());
        const Vec3 p = c->position() - cam, s = c->lossyScale();
        EXPECT_LE(std::abs(p.x - bp.x) + std::abs(s.x) / 2, std::abs(bs.x) / 2 + 1e-6) << "row wider than the backing";
        EXPECT_LE(std::abs(p.y - bp.y) + std::abs(s.y) / 2, std::abs(bs.y) / 2 + 1e-6) << "row outside the backing";
    }
}

TEST_P(InterfaceSizeOnScreen, GarageStaysInside) {
    ASSERT_TRUE(tw.loadScene("MainMenu")) << tw.lastError();
    camera_ = "/UI/UICamera";
    expectInside("/UI/Garage", {"/UI/CoinBalance"}, {"/UI/Garage/FREECOINS"});  // the offer: while an ad is loaded
    // The info panel stays under the turntable's front rim (the stage is seen
    // by the same straight-on camera, so its bounds are in view units).
    const Vec3 cam = tw.find("/UI/UICamera")->transform().position();
    const double rim = tw.find("/Stage/Platform")->get<zel::MeshRenderer>()->worldBounds().min().y - cam.y;
    const GameObject* info = tw.find("/UI/Garage/Labels/InfoBack");
    const double infoTop = info->transform().position().y - cam.y + std::abs(info->transform().lossyScale().y) / 2;
    EXPECT_LE(infoTop, rim + 1e-6) << "the info panel covers the turntable's rim";
}

INSTANTIATE_TEST_SUITE_P(SizesAndShapes, InterfaceSizeOnScreen,
                         ::testing::Combine(::testing::Values(100, 125, 150),
                                            ::testing::Values(Shape{540, 960}, Shape{1080, 1920}, Shape{540, 1200},
                                                              Shape{960, 960}, Shape{1920, 1080})));

// The larger size really is larger: on a wide window fully; on a narrow one
// the rows re-flow, so the top row (pause, coins) grows fully there too, and
// the bottom row (steer buttons, speedometer and brake stacked over one of
// them) as far as the width allows (4.5 / 3.125 of its size at 9:16).
TEST(InterfaceSize, ButtonsGrowByTheSizeOrToTheirNeighbour) {
    struct Case {
        int size, w, h;
        double steer, pause, coins, dial;
    };
    for (const Case& c : {Case{100, 540, 960, 2.7, 1.0, 1.0, 1.0}, Case{150, 1920, 1080, 2.7 * 1.5, 1.5, 1.5, 1.5},
                          Case{150, 540, 960, 2.7 * 4.5 / 3.125, 1.5, 1.5, 4.5 / 3.125},
                          Case{125, 540, 960, 2.7 * 1.25, 1.25, 1.25, 1.25},
                          Case{150, 1080, 1920, 2.7 * 4.5 / 3.125, 1.5, 1.5, 4.5 / 3.125}}) {
        SCOPED_TRACE(std::to_string(c.size) + "% at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("tiltPlayTimes", 3);
        zel::Prefs::setInt("InterfaceSize", c.size);
        zel::test::TestWorld tw;
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw->setResolution(c.w, c.h, false);
        tw.frames(2);
        EXPECT_NEAR(tw.find("/UI/HUD/LeftMove")->transform().lossyScale().x, c.steer, 1e-6);
        EXPECT_NEAR(tw.find("/UI/HUD/pauseIngame")->transform().lossyScale().x, c.pause, 1e-6);
        EXPECT_NEAR(tw.find("/UI/HUD/Coins")->transform().lossyScale().x, c.coins, 1e-6);
        EXPECT_NEAR(tw.find("/UI/HUD/SpeedCanvasBar")->transform().lossyScale().x, c.dial, 1e-6);
    }
}

// The garage's labels grow with the size, PLAY and the store button fully at
// 9:16; on a narrower window the labels and PLAY keep one scale.
TEST(InterfaceSize, GarageLabelsAndButtonsGrow) {
    struct Case {
        int size, w, h;
        double labels, store;
    };
    for (const Case& c : {Case{100, 540, 960, 1.0, 1.0}, Case{125, 540, 960, 1.25, 1.25}, Case{150, 540, 960, 1.5, 1.5},
                          Case{150, 540, 1200, 3.6 / 2.95, 3.6 / 2.55}}) {
        SCOPED_TRACE(std::to_string(c.size) + "% at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("InterfaceSize", c.size);
        zel::test::TestWorld tw;
        ASSERT_TRUE(tw.loadScene("MainMenu")) << tw.lastError();
        tw->setResolution(c.w, c.h, false);
        tw.frames(2);
        for (const char* label : {"GarageTitle", "BikeName", "BikeSpeed", "BikePrice"})
            EXPECT_NEAR(tw.find(std::string("/UI/Garage/Labels/") + label)->transform().lossyScale().y,
                        std::string(label) == "GarageTitle" ? c.size / 100.0 : c.labels, 1e-6)
                << label;
        EXPECT_NEAR(tw.find("/UI/Garage/play")->transform().lossyScale().x, 4.8 * c.labels, 1e-6);
        EXPECT_NEAR(tw.find("/UI/Garage/Store")->transform().lossyScale().x, c.store, 1e-6);
    }
}

// The MORE page's compact layout lets its captions grow fully at 9:16 (the
// full rows stopped at 8/7.4 of their size there).
TEST(InterfaceSize, MorePageTextGrowsFully) {
    for (int size : {100, 125, 150}) {
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("InterfaceSize", size);
        zel::test::TestWorld tw;
        ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
        tw.find("/UI/MoreMenu")->setActive(true);
        tw.frames(2);
        for (const char* piece : {"InterfaceSizeCaption", "KeyCameraCaption", "MoreMessage"})
            EXPECT_NEAR(tw.find(std::string("/UI/MoreMenu/") + piece)->transform().lossyScale().y, size / 100.0, 1e-6)
                << piece << " at " << size;
    }
}

TEST(LeftHanded, BrakeAndNitroSwapSidesSteerStays) {
    double brakeX[2], nitroX[2], leftX[2];
    for (int left : {0, 1}) {
        zel::Prefs::install(nullptr);
        zel::Prefs::setInt("tiltPlayTimes", 3);
        zel::Prefs::setInt("LeftHanded", left);
        zel::test::TestWorld tw;
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw.frames(2);
        const Vec3 cam = tw.find("/UI/UICamera")->transform().position();
        brakeX[left] = (tw.find("/UI/HUD/BrakeButton")->transform().position() - cam).x;
        nitroX[left] = (tw.find("/UI/HUD/NitrousUiParent/NitrousButton")->transform().position() - cam).x;
        leftX[left] = (tw.find("/UI/HUD/LeftMove")->transform().position() - cam).x;
    }
    EXPECT_LT(brakeX[0], 0);
    EXPECT_GT(nitroX[0], 0);
    EXPECT_NEAR(brakeX[1], -brakeX[0], 1e-6);  // the brake's place mirrored
    EXPECT_GT(brakeX[1], 0);
    EXPECT_LT(nitroX[1], 0);
    EXPECT_DOUBLE_EQ(leftX[0], leftX[1]);
}

TEST(RunKeys, SavedKeysReadBackAndDamagedEntriesFallBack) {
    zel::Prefs::install(nullptr);
    EXPECT_EQ(MoreSettings::runKeys(), MoreSettings::defaultKeys());
    const std::vector<std::string> saved = {"Q", "E", "NoSuchKey", "Up RightControl", "GamepadA", ""};
    PrefsArrayCodec::SetStringArray("RunKeys", saved);
    const MoreSettings::RunKeys keys = MoreSettings::runKeys();
    const auto& d = MoreSettings::defaultKeys();
    EXPECT_EQ(keys[0], std::vector<std::string>{"Q"});
    EXPECT_EQ(keys[1], std::vector<std::string>{"E"});
    EXPECT_EQ(keys[2], d[2]);  // not a key
    EXPECT_EQ(keys[3], (std::vector<std::string>{"Up", "RightControl"}));
    EXPECT_EQ(keys[4], d[4]);  // a gamepad button is never a keyboard binding
    EXPECT_EQ(keys[5], d[5]);  // empty
    zel::Prefs::setInt("InterfaceSize", 137);
    EXPECT_EQ(MoreSettings::interfaceSize(), 100);  // only the three sizes
}

}  // namespace
