// Easing curves: exact end points, the shapes their names promise, agreement
// with an independent implementation of the same equations, and names.
#include <gtest/gtest.h>

#include <tweeny/easing.h>

#include <cmath>
#include <functional>

#include "platform/tween/Easing.h"

namespace zel {
namespace {

using E = tweeny::easing;
using Reference = std::function<double(float)>;

// Compares each easing curve with the tweeny library's version and then checks properties that
// need no reference. This adapter turns a tweeny curve into a plain function from progress to a
// value between 0 and 1, and the table below pairs it with the matching Ease. The tests walk that
// table for end points and agreement, while shapes and names are checked on the enum directly.
template <class F>
Reference ref(F f) {
    return [f](float t) { return f.run(t, 0.0, 1.0); };
}

struct CurveCase {
    Ease ease;
    Reference reference;
};

// Built once, on the first call, and shared by the tests after that.
const std::vector<CurveCase>& curves() {
    static const std::vector<CurveCase> all = {
        {Ease::Linear, ref(E::linear)},
        {Ease::QuadIn, ref(E::quadraticIn)},
        {Ease::QuadOut, ref(E::quadraticOut)},
        {Ease::QuadInOut, ref(E::quadraticInOut)},
        {Ease::CubicIn, ref(E::cubicIn)},
        {Ease::CubicOut, ref(E::cubicOut)},
        {Ease::CubicInOut, ref(E::cubicInOut)},
        {Ease::QuartIn, ref(E::quarticIn)},
        {Ease::QuartOut, ref(E::quarticOut)},
        {Ease::QuartInOut, ref(E::quarticInOut)},
        {Ease::QuintIn, ref(E::quinticIn)},
        {Ease::QuintOut, ref(E::quinticOut)},
        {Ease::QuintInOut, ref(E::quinticInOut)},
        {Ease::SineIn, ref(E::sinusoidalIn)},
        {Ease::SineOut, ref(E::sinusoidalOut)},
        {Ease::SineInOut, ref(E::sinusoidalInOut)},
        {Ease::ExpoIn, ref(E::exponentialIn)},
        {Ease::ExpoOut, ref(E::exponentialOut)},
        {Ease::ExpoInOut, ref(E::exponentialInOut)},
        {Ease::CircIn, ref(E::circularIn)},
        {Ease::CircOut, ref(E::circularOut)},
        {Ease::CircInOut, ref(E::circularInOut)},
        {Ease::BackIn, ref(E::backIn)},
        {Ease::BackOut, ref(E::backOut)},
        {Ease::BackInOut, ref(E::backInOut)},
        {Ease::ElasticIn, ref(E::elasticIn)},
        {Ease::ElasticOut, ref(E::elasticOut)},
        {Ease::ElasticInOut, ref(E::elasticInOut)},
        {Ease::BounceIn, ref(E::bounceIn)},
        {Ease::BounceOut, ref(E::bounceOut)},
        {Ease::BounceInOut, ref(E::bounceInOut)},
    };
    return all;
}

TEST(Easing, EveryCurveStartsAtZeroEndsExactlyAtOneAndClampsOutside) {
    // Catches an Ease added without a row here, which the loops over the table would otherwise
    // skip without notice.
    ASSERT_EQ(curves().size(), static_cast<std::size_t>(kEaseCount));
    for (const auto& c : curves()) {
        SCOPED_TRACE(easeName(c.ease));
        EXPECT_EQ(ease(c.ease, 0.0), 0.0);
        EXPECT_EQ(ease(c.ease, 1.0), 1.0);
        EXPECT_EQ(ease(c.ease, -0.5), 0.0);
        EXPECT_EQ(ease(c.ease, 2.0), 1.0);
        // NaN fails every ordered comparison, so clamping alone might let it through; it has to
        // count as not started.
        EXPECT_EQ(ease(c.ease, std::nan("")), 0.0);
        // Continuous at the ends: no jump on the first or last frame.
        EXPECT_NEAR(ease(c.ease, 1e-6), 0.0, 2e-3);
        // The circular curves are steepest at their ends and set the tolerance: circular in is 1 -
        // sqrt(2e-6) here, about 0.0014 short of 1.
        EXPECT_NEAR(ease(c.ease, 1 - 1e-6), 1.0, 2e-3);
    }
}

TEST(Easing, MatchesTheStandardEquationsInside) {
    for (const auto& c : curves()) {
        SCOPED_TRACE(easeName(c.ease));
        // Samples 1/40 to 39/40. The ends are left to the exact test above, and i = 20 lands on
        // the middle, where in-out curves change halves.
        for (int i = 1; i < 40; ++i) {
            // The reference takes a float, so both sides are given the same rounded progress.
            float t = static_cast<float>(i) / 40.0f;
            EXPECT_NEAR(ease(c.ease, t), c.reference(t), 2e-5) << "t = " << t;
        }
    }
}

TEST(Easing, ShapesFollowTheirNames) {
    // In curves start slow (below the straight line), out curves start fast,
    // in-out curves are point-symmetric about the middle.
    const Ease ins[] = {Ease::QuadIn, Ease::CubicIn, Ease::QuartIn, Ease::QuintIn,
                        Ease::SineIn, Ease::ExpoIn,  Ease::CircIn};
    // Bounce out is not listed because it starts below the line: at 0.05 it is 7.5625 * 0.0025,
    // about 0.019.
    const Ease outs[] = {Ease::QuadOut, Ease::CubicOut, Ease::QuartOut, Ease::QuintOut,
                         Ease::SineOut, Ease::ExpoOut,  Ease::CircOut};
    // Back, elastic and bounce belong here, since their in-out forms are symmetric even where they
    // overshoot or turn back.
    const Ease inOuts[] = {Ease::QuadInOut, Ease::CubicInOut, Ease::QuartInOut, Ease::QuintInOut,   Ease::SineInOut,
                           Ease::ExpoInOut, Ease::CircInOut,  Ease::BackInOut,  Ease::ElasticInOut, Ease::BounceInOut};
    for (int i = 1; i < 20; ++i) {
        const double t = i / 20.0;
        for (Ease e : ins) EXPECT_LT(ease(e, t), t) << easeName(e) << " t=" << t;
        for (Ease e : outs) EXPECT_GT(ease(e, t), t) << easeName(e) << " t=" << t;
        for (Ease e : inOuts) EXPECT_NEAR(ease(e, t) + ease(e, 1 - t), 1.0, 1e-12) << easeName(e) << " t=" << t;
        // Power and exponential curves never turn back.
        for (Ease e : {Ease::QuadInOut, Ease::CubicInOut, Ease::ExpoOut, Ease::ExpoInOut})
            EXPECT_LE(ease(e, t - 0.05), ease(e, t)) << easeName(e);
    }
    EXPECT_DOUBLE_EQ(ease(Ease::QuadIn, 0.5), 0.25);
    // The first half is 4t³, so 4 * 0.015625 = 0.0625.
    EXPECT_DOUBLE_EQ(ease(Ease::CubicInOut, 0.25), 0.0625);
    EXPECT_DOUBLE_EQ(ease(Ease::CubicInOut, 0.5), 0.5);
    // The curve is 1 - 2^(-10t), which gives 0.96875 half way.
    EXPECT_DOUBLE_EQ(ease(Ease::ExpoOut, 0.5), 1 - std::pow(2.0, -5));

    // Back in-out pulls back about 10 % before it goes and overshoots as much before it settles.
    EXPECT_LT(ease(Ease::BackInOut, 0.24), -0.09);
    // The value at 0.24 is about -0.100, and by symmetry the one at 0.76 is about 1.100.
    EXPECT_GT(ease(Ease::BackInOut, 0.24), -0.11);
    EXPECT_GT(ease(Ease::BackInOut, 0.76), 1.09);
    // Elastic out shoots past the end at once and rings down around it.
    EXPECT_GT(ease(Ease::ElasticOut, 0.1), 1.2);
    // The swing here is 2^-2.5 * sin(210°), about -0.088, so the value is near 0.912.
    EXPECT_LT(ease(Ease::ElasticOut, 0.25), 1.0);
    // By now the swing is at most 2^-7, about 0.008, which fits the tolerance.
    EXPECT_NEAR(ease(Ease::ElasticOut, 0.7), 1.0, 0.01);
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < kEaseCount; ++i) {
        // Relies on the Ease values running from 0 without gaps up to kEaseCount.
        auto e = static_cast<Ease>(i);
        // Also fails if two curves share a name, because a lookup can return only one of them.
        EXPECT_EQ(easeFromName(easeName(e)), e) << easeName(e);
    }
    EXPECT_EQ(easeFromName("linear"), Ease::Linear);
    EXPECT_EQ(easeFromName("easeOutExpo"), Ease::ExpoOut);
    EXPECT_EQ(easeFromName("easeInOutCubic"), Ease::CubicInOut);
    EXPECT_EQ(easeFromName("easeInOutBack"), Ease::BackInOut);
    EXPECT_EQ(easeFromName("easeOutElastic"), Ease::ElasticOut);
    EXPECT_EQ(easeFromName("easeOutQuad"), Ease::QuadOut);
    // Matching is exact: a different case or a trailing space makes a name unknown.
    for (const char* bad : {"", "EaseOutExpo", "easeoutexpo", "easeOutExpo ", "spring"})
        EXPECT_FALSE(easeFromName(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace zel
