// The SeaCity scene's content: it loads clean, the limits the ride's classes
// put on it are content faults when broken, and its numbers keep the promises
// the run relies on (coins catch the fastest bike, traffic lanes cover the
// road, slow traffic is overtaken even when braking, triggers reach the road).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"
#include "run_ui/UIControl.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// Gives each test its own parsed copy of the scene, which it can break and hand to loadText as
// text while the file on disk stays as it is. A file that can't be opened makes the parse throw,
// so the test fails there.
json seaCity(zel::test::TestWorld& tw) {
    std::ifstream in(tw->scenes().contentDir() + "/scenes/SeaCity.json");
    return json::parse(in);
}

// Returns a reference into the caller's scene, so edits through it change what is later dumped.
// Only top-level objects are searched and the first match wins; children have to be walked by the
// caller. A missing name throws, so a renamed object can't leave a test running on an unbroken
// scene.
json& objectNamed(json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("no " + name);
}

TEST(SeaCityContent, LoadsWithoutAFault) {
    zel::test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
    tw.frames(3);
    // The message shows the last log line, whatever its level; the empty check is there because
    // back() on an empty list is undefined.
    EXPECT_EQ(zel::Log::errorCount(), 0u) << (zel::Log::lines().empty() ? "" : zel::Log::lines().back().text);
}

// One way to break the scene: in the named object, the behaviour of class `cls` gets `value` in
// place of its `field`. The rest of the scene stays intact, so the load should fail for this
// reason alone.
struct Breakage {
    const char* what;
    const char* object;
    const char* cls;
    const char* field;
    json value;
    const char* expect;  // part of the fault line
};

class SeaCityFaults : public ::testing::TestWithParam<Breakage> {};

// The edited scene is loaded from text under its usual name. If no behaviour matches the class,
// nothing is changed, the load succeeds and the first expectation fails, so a row that has gone
// stale shows itself.
TEST_P(SeaCityFaults, ABrokenLimitIsAContentFaultNamingTheField) {
    const Breakage& b = GetParam();
    zel::test::TestWorld tw;
    json scene = seaCity(tw);
    for (auto& beh : objectNamed(scene, b.object)["behaviours"])
        if (beh["class"] == b.cls) beh[b.field] = b.value;
    EXPECT_FALSE(tw.loadText(scene.dump(), "SeaCity")) << b.what;
    EXPECT_NE(tw.lastError().find(b.expect), std::string::npos) << b.what << ": " << tw.lastError();
}

// The rows try lists that are too short, too long or empty, and an index past the end. The
// expected text is the field the fault names, which need not be the field edited: cutting
// camRotations to one entry makes it differ in length from OffectTypes, and the fault is reported
// on OffectTypes.
INSTANTIATE_TEST_SUITE_P(
    Limits, SeaCityFaults,
    ::testing::Values(
        Breakage{"one threshold", "GameController", "GamePlayController", "trafficeInDistance", json::array({0}),
                 "trafficeInDistance"},
        Breakage{"thirteen thresholds", "GameController", "GamePlayController", "trafficeInDistance",
                 json::array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), "trafficeInDistance"},
        Breakage{"four bikes", "GameController", "GamePlayController", "playerBIKEs",
                 json::array({"/Templates/Bike0", "/Templates/Bike1", "/Templates/Bike2", "/Templates/Bike3"}),
                 "playerBIKEs"},
        Breakage{"two traffic templates", "GameController", "GamePlayController", "trafficCars",
                 json::array({"/Templates/CarRed", "/Templates/VanWhite"}), "trafficCars"},
        Breakage{"no coin groups", "GameController", "GamePlayController", "coinsParent", json::array(), "coinsParent"},
        Breakage{"no lanes", "GameController", "GamePlayController", "trafficPositions", json::array(),
                 "trafficPositions"},
        Breakage{"viewpoints of two lengths", "MainCamera", "BIKECamera", "camRotations",
                 json::array({json::array({14, 0, 0})}), "OffectTypes"},
        Breakage{"viewpoint out of range", "MainCamera", "BIKECamera", "camIndex", 3, "camIndex"}),
    [](const auto& p) {
        // Test names can't hold spaces, so "one threshold" becomes one_threshold. Keep each `what`
        // unique and free of punctuation, or the suite won't register.
        std::string n = p.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// The scene holds this bike only as an include, so its limits can't be edited in the scene itself.
// The template is read, cut to a single limit and put inline where the include stood. The fault
// must name both the field and the bike, as several bikes have the same field.
TEST(SeaCityContent, ABikeWithOneLimitIsAContentFault) {
    zel::test::TestWorld tw;
    json scene = seaCity(tw);
    std::ifstream in(tw->scenes().contentDir() + "/templates/ride/Bike2.json");
    json bike = json::parse(in);
    for (auto& beh : bike["behaviours"])
        if (beh["class"] == "playerBIKEControl") beh["limits"] = json::array({-7.5});
    // The whole entry is replaced, so anything else written beside the include is dropped too.
    for (auto& t : objectNamed(scene, "Templates")["children"])
        if (t.value("include", "") == "ride/Bike2") t = bike;
    EXPECT_FALSE(tw.loadText(scene.dump(), "SeaCity"));
    EXPECT_NE(tw.lastError().find("limits"), std::string::npos) << tw.lastError();
    EXPECT_NE(tw.lastError().find("Bike2"), std::string::npos) << tw.lastError();
}

// Checks relations between numbers kept in different places of the content, read from the loaded
// objects. Changing a bike's speed, a needle angle, a lane or a box size can break a promise that
// no single field shows.
class SeaCityNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        gc = tw.get<GamePlayController>("/GameController");
        ui = tw.get<UIControl>("/UI");
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    // The steady speed factor of the needle at target `index` for a bike (q + 0.3).
    double needleFactor(int index, int bike) const {
        // The sine of half the angle is the quaternion component of a turn about one axis, and
        // each bike index adds one degree. An entry of 55 with bike 0 gives 60 degrees, so sin 30
        // + 0.3 = 0.8.
        double deg = ui->needleRotations[static_cast<std::size_t>(index)] + bike + 5;
        return std::sin(deg * zel::kDegToRad / 2) + 0.3;
    }
    zel::test::TestWorld tw;
    GamePlayController* gc = nullptr;
    UIControl* ui = nullptr;
};

TEST_F(SeaCityNumbers, ATouchedCoinCatchesTheFastestBikeUnderNitroAtThirtyFramesASecond) {
    double fastest = 0;
    for (std::size_t i = 0; i < gc->playerBIKEs.size(); ++i) {
        auto* bike = gc->playerBIKEs[i]->get<playerBIKEControl>();
        // The largest angle is searched for, not assumed to be last. It gives the largest factor
        // as long as the angles stay under 180 degrees, where the sine of the half angle still
        // rises.
        int top = static_cast<int>(std::max_element(ui->needleRotations.begin(), ui->needleRotations.end()) -
                                   ui->needleRotations.begin());
        fastest = std::max(fastest, bike->carSpeed * 1.8 * needleFactor(top, static_cast<int>(i)));
        EXPECT_EQ(gc->playerBIKEs[i]->transform().position().z, -1104.015) << "bike " << i << " starts at 0 m";
    }
    // Dividing by 30 gives the distance covered in one frame, which must stay under 3.6; the
    // fastest bike may therefore reach just under 108 units a second.
    EXPECT_LT(fastest / 30.0, 2 * 1.8);
}

// Takes the lowest braking speed over all the bikes, using needle target 1 and the factor 0.75,
// and holds every vehicle going the same way below it. A vehicle at or above that speed could stay
// ahead of a braking bike.
TEST_F(SeaCityNumbers, TrafficGoingTheBikesWayIsSlowerThanTheSlowestBikeBraking) {
    double slowest = 1e9;
    for (std::size_t i = 0; i < gc->playerBIKEs.size(); ++i)
        slowest = std::min(slowest, gc->playerBIKEs[i]->get<playerBIKEControl>()->carSpeed *
                                        needleFactor(1, static_cast<int>(i)) * 0.75);
    bool oncoming = false;
    for (const auto& t : gc->trafficCars) {
        // The sign tells the direction: 1 for a vehicle facing forward, -1 for one turned half
        // round. Oncoming vehicles have no speed limit here, but at least one must exist.
        double heading = zel::dot(t->transform().rotation() * zel::Vec3::forward(), zel::Vec3::forward());
        auto* car = t->get<trafficCar>();
        ASSERT_NE(car, nullptr) << t->name();
        // The tag only has to contain the word, so longer tags built on it pass as well.
        EXPECT_NE(t->tag().find("trafficCar"), std::string::npos) << t->name();
        EXPECT_NE(t->get<zel::BoxCollider>(), nullptr) << t->name();
        if (heading > 0) EXPECT_LT(car->speed, slowest) << t->name();
        else oncoming = true;
    }
    EXPECT_TRUE(oncoming) << "some vehicles come towards the bike";
}

// The last lane and the last vehicle are treated as spare entries and left out of the coverage, so
// a lane or vehicle that matters must not stand at the end of its list.
TEST_F(SeaCityNumbers, LanesCoverEveryPlaceTheBikeCanRideAndTheSpareEntriesAreNeverDrawn) {
    auto* bike = gc->playerBIKEs[0]->get<playerBIKEControl>();
    double bikeHalf = gc->playerBIKEs[0]->get<zel::BoxCollider>()->size.x / 2;
    double narrowest = 1e9;
    for (std::size_t i = 0; i + 1 < gc->trafficCars.size(); ++i)
        narrowest = std::min(narrowest, gc->trafficCars[i]->get<zel::BoxCollider>()->size.x / 2);
    // Every x the bike can take is touched by some drawn lane's narrowest vehicle.
    std::vector<float> lanes(gc->trafficPositions.begin(), gc->trafficPositions.end() - 1);
    // Walks the first bike's range in steps of 0.05. With half widths of 0.9 and 0.4, a lane at 2
    // covers x between 0.7 and 3.3, so neighbouring lanes would have to lie less than 2.6 apart.
    for (double x = bike->limits[0]; x <= bike->limits[1]; x += 0.05) {
        bool covered =
            std::any_of(lanes.begin(), lanes.end(), [&](float l) { return std::abs(x - l) < narrowest + bikeHalf; });
        EXPECT_TRUE(covered) << "x = " << x;
    }
    EXPECT_EQ(gc->powerPickups.size(), 3u);
    // In last place the heavy vehicle would never appear, so it must be found among the earlier
    // entries.
    EXPECT_EQ(gc->trafficCars.back()->get<JustOneHeavyVechileOnScene>(), nullptr) << "the heavy vehicle is not last";
    bool heavy = std::any_of(gc->trafficCars.begin(), gc->trafficCars.end() - 1,
                             [](const auto& t) { return t->template get<JustOneHeavyVechileOnScene>() != nullptr; });
    EXPECT_TRUE(heavy);
    EXPECT_EQ(gc->trafficeInDistance.front(), 0);
    // With less_equal, equal neighbours fail too, so the thresholds must strictly rise: 0, 100,
    // 100 is rejected.
    EXPECT_TRUE(std::is_sorted(gc->trafficeInDistance.begin(), gc->trafficeInDistance.end(), std::less_equal<int>()));
}

TEST_F(SeaCityNumbers, CoinAndPickupTriggersReachTheRoadFromTheirSpawnHeights) {
    // Finds the lowest bottom edge among the trigger boxes of an object and its direct children,
    // with the object at its spawn height. Spawned at 5, a child at local y -1 with a centred box
    // 8 high reaches 5 - 1 - 4 = 0, which just passes. Solid boxes and deeper descendants don't
    // count, nor do scale and rotation. Without a trigger the result stays at 1e9 and the check
    // fails.
    auto reach = [](zel::GameObject& obj, double spawnY) {
        double lowest = 1e9;
        auto check = [&](zel::GameObject& o, double y) {
            if (auto* box = o.get<zel::BoxCollider>(); box && box->isTrigger)
                lowest = std::min(lowest, y + box->center.y - box->size.y / 2);
        };
        check(obj, spawnY);
        for (zel::Transform* c : obj.transform().children()) check(c->gameObject(), spawnY + c->localPosition().y);
        return lowest;
    };
    // Coin groups are measured from height 3 and pickups from 5, so a pickup needs a trigger that
    // reaches further down.
    for (const auto& g : gc->coinsParent) EXPECT_LE(reach(*g, 3), 0) << g->name();
    for (const auto& p : gc->powerPickups) {
        EXPECT_LE(reach(*p, 5), 0) << p->name();
        EXPECT_TRUE(p->name().find("Magnet") != std::string::npos ||
                    p->name().find("InstantNitrous") != std::string::npos);
    }
}

}  // namespace
