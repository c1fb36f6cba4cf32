// The run's bike carries its headlight in the night city only, and there the
// beam really lands on the road a few metres ahead: the point is inside the
// cone and the range, faces the lamp, and the asphalt under it takes light.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

// One row per scene; lit says whether the run there must have a spot light, and decides how far
// the test body goes.
struct Case {
    const char* scene;
    bool lit;
};

class Headlight : public ::testing::TestWithParam<Case> {};

TEST_P(Headlight, LightsTheRoadAheadInTheDarkOnly) {
    zel::Prefs::install(nullptr);
    zel::Prefs::setInt("tiltPlayTimes", 3);
    zel::test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene(GetParam().scene)) << tw.lastError();
    tw.frames(60);
    zel::GameObject* bike = nullptr;
    // Several objects may carry the tag, so only one active in the hierarchy counts.
    for (zel::GameObject* o : tw->findAllByTag("Player"))
        if (o->activeInHierarchy()) bike = o;
    ASSERT_NE(bike, nullptr) << "no bike in the run";
    zel::Light* lamp = nullptr;
    // The list isn't tied to one world, so each light's world is compared with the test's own
    // before it counts.
    for (zel::Light* l : zel::Light::all())
        if (&l->world() == &tw.world() && l->isActiveAndEnabled() && l->type == zel::LightType::Spot) {
            EXPECT_EQ(lamp, nullptr) << "a second spot light";
            lamp = l;
        }
    if (!GetParam().lit) {
        EXPECT_EQ(lamp, nullptr) << "a headlight by day";
        return;
    }
    ASSERT_NE(lamp, nullptr) << "no headlight at night";
    bool onBike = false;
    // Climbs from the lamp to the root, so the lamp may hang at any depth below the bike.
    for (zel::Transform* t = &lamp->transform(); t; t = t->parent()) onBike = onBike || &t->gameObject() == bike;
    EXPECT_TRUE(onBike) << "the spot light is not the bike's";

    const zel::Vec3 from = lamp->transform().position();
    for (double ahead : {3.0, 6.0, 9.0}) {
        SCOPED_TRACE("metres ahead: " + std::to_string(ahead));
        const zel::Vec3 road = bike->transform().position() + zel::Vec3{0, 0, ahead};
        // Runs from the lamp to a point at height 0, straight ahead of the bike.
        const zel::Vec3 ray = zel::Vec3{road.x - from.x, 0.0 - from.y, road.z - from.z};
        const double dist = ray.length();
        const zel::Vec3 dir = ray.normalized();
        EXPECT_LT(dist, lamp->range * 0.8);
        // The dot product is the cosine of the angle off the beam's axis, and a cosine grows as
        // the angle shrinks. spotAngle spans the whole cone, hence the half: 60 degrees would need
        // more than cos 30, about 0.866.
        EXPECT_GT(zel::dot(dir, lamp->transform().forward()), std::cos(lamp->spotAngle * 0.5 * M_PI / 180.0));
        // This is the sine of the angle below the horizontal; 0.1 is about 5.7 degrees, so a point
        // 9 m off needs a lamp about 0.9 m up.
        EXPECT_GT(-dir.y, 0.1) << "the beam only grazes the road";
    }
    // The geometry above would pass even over a road whose shader takes no light, so the material
    // is checked too.
    auto* asphalt = tw.get<zel::MeshRenderer>("/RoadA/Asphalt");
    ASSERT_NE(asphalt, nullptr);
    EXPECT_EQ(asphalt->material(0).shader, zel::ShaderKind::Lit) << "the road ignores every light";
}

INSTANTIATE_TEST_SUITE_P(EveryLocation, Headlight,
                         ::testing::Values(Case{"SeaCity", false}, Case{"DesertCity", false}, Case{"NightCity", true}),
                         [](const auto& param) { return std::string(param.param.scene); });

}  // namespace
