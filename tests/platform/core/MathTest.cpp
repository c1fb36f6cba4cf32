// Left-handed space, Euler order, slerp and the random source.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Matrix.h"
#include "platform/core/Random.h"

using namespace zel;

namespace {
// Compares axis by axis with an absolute tolerance, so a failure shows which component is off.
void expectNear(const Vec3& a, const Vec3& b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
    expectNear(Quat::fromEuler(0, 90, 0) * Vec3::forward(), Vec3::right());
    // Positive x pitches forward down (left-handed), positive z rolls right onto up... left.
    expectNear(Quat::fromEuler(90, 0, 0) * Vec3::forward(), Vec3{0, -1, 0});
    expectNear(Quat::fromEuler(0, 0, 90) * Vec3::right(), Vec3::up());
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quat q = Quat::fromEuler(30, 40, 50);
    // A quaternion product applies its right-hand factor first, so y * x * z turns about z, then
    // x, then y.
    Quat manual =
        Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) * Quat::angleAxis(50, Vec3::forward());
    // q and -q are the same rotation, so the size of the dot product is compared and not its sign.
    EXPECT_NEAR(std::abs(q.dot(manual)), 1.0, 1e-12);
    // A quaternion stores half the angle: 50 degrees about z gives z = sin 25, about 0.423, and w
    // = cos 25, about 0.906.
    double h = 25 * kDegToRad;
    Quat z = Quat::fromEuler(0, 0, 50);
    EXPECT_NEAR(z.z, std::sin(h), 1e-12);
    EXPECT_NEAR(z.w, std::cos(h), 1e-12);
    // Round trip through eulerAngles for a table of angles.
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 0, 0}, Vec3{0, 270, 15}, Vec3{80, 100, 200}}) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        // Rotations are compared, not angles, because different Euler triples can describe one
        // rotation, as 350 and -10 degrees do.
        Quat back = Quat::fromEuler(Quat::fromEuler(e).eulerAngles());
        EXPECT_NEAR(std::abs(back.dot(Quat::fromEuler(e))), 1.0, 1e-9);
    }
}

TEST(Math, SlerpTakesTheShortArcAndKeepsFromsHemisphere) {
    Quat from = Quat::fromEuler(0, 0, 10);
    Quat to = Quat::fromEuler(0, 0, 350);  // -10 degrees the short way
    // Halfway from 10 to -10 degrees is 0. The long way round would give 180.
    Quat mid = slerp(from, to, 0.5);
    EXPECT_NEAR(angleBetween(mid, Quat::identity()), 0, 1e-6);
    // The same rotation as to with every sign turned, so both signs of a target are tried. A
    // quarter of the way from 10 to -10 is 5 degrees, whose w = cos 2.5 and z = sin 2.5 are both
    // positive.
    Quat negTo{-to.x, -to.y, -to.z, -to.w};
    Quat m2 = slerp(from, negTo, 0.25);
    EXPECT_GT(m2.w, 0);
    EXPECT_GT(m2.z, 0);  // still in from's hemisphere, positive z
}

TEST(Math, PerspectiveProjectsForwardIntoView) {
    Mat4 p = Mat4::perspective(60, 9.0 / 16.0, 0.3, 1000);
    // 10 lies between the near plane at 0.3 and the far one at 1000, so the projected depth must
    // fall inside -1 to 1.
    Vec3 c = p.transformPoint({0, 0, 10});
    EXPECT_NEAR(c.x, 0, 1e-12);
    EXPECT_GT(c.z, -1);
    EXPECT_LT(c.z, 1);
    Vec3 r = p.transformPoint({1, 0, 10});
    EXPECT_GT(r.x, 0);  // +x is right on screen
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::fromEuler(10, 20, 30), {2, 2, 2});
    expectNear(m.inverse().transformPoint(m.transformPoint({4, 5, 6})), {4, 5, 6}, 1e-9);
}

TEST(Random, WholeNumberRangesIncludeBothEndsAndRepeatForASeed) {
    // An installed source would override the seed, so any left in place is removed first.
    Random::setSource(nullptr);
    Random::seed(42);
    bool sawLo = false, sawHi = false;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        sawLo |= v == 3;
        sawHi |= v == 7;
        if (i < 20) first.push_back(v);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(Random::range(5, 5), 5);
    // Seeding again restarts the sequence, whatever has been drawn since, so the first 20 values
    // must come back in order.
    Random::seed(42);
    for (int v : first) EXPECT_EQ(Random::range(3, 7), v);
}

TEST(Random, AnInstalledSourceForcesEveryDraw) {
    struct Always final : RandomSource {
        int range(int, int hi) override { return hi; }
        double unit() override { return 0.5; }
    };
    Random::setSource(std::make_shared<Always>());
    EXPECT_EQ(Random::range(0, 9), 9);
    // The source is shared by the whole process. Left installed, it would force the draws of later
    // tests.
    Random::setSource(nullptr);
}
