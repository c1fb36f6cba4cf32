// The mipmap chain the OpenGL device uploads: each level a linear sample at
// the centre of every texel of the level above (so an even side averages its
// pairs, rounded to nearest), odd sides and 1-texel sides included.
#include <gtest/gtest.h>

#include "platform/render/Image.h"
#include "platform/render/gl/GlDevice.h"

using namespace zel;

namespace {
Image ramp(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40),
                            static_cast<std::uint8_t>(x * 40 + y), 255};
    return img;
}
}  // namespace

TEST(MipLevel, EachSideHalvesAndEvenSidesAverageTheirPairs) {
    struct Case {
        int w, h, ew, eh;
    };
    for (Case c : {Case{4, 2, 2, 1}, Case{7, 3, 3, 1}, Case{1, 8, 1, 4}, Case{5, 1, 2, 1}, Case{1, 1, 1, 1}}) {
        Image out = mipLevelBelow(ramp(c.w, c.h));
        EXPECT_EQ(out.width(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(out.height(), c.eh) << c.w << "x" << c.h;
    }
    Image even = mipLevelBelow(ramp(4, 2));
    // (0 + 40 + 0 + 40) / 4 and (80 + 120 + 80 + 120) / 4; rows 0 and 40 give 20;
    // blue (0 + 40 + 1 + 41) / 4 = 20.5 rounds up.
    EXPECT_EQ(even.at(0, 0).r, 20);
    EXPECT_EQ(even.at(1, 0).r, 100);
    EXPECT_EQ(even.at(0, 0).g, 20);
    EXPECT_EQ(even.at(0, 0).b, 21);
    EXPECT_EQ(even.at(0, 0).a, 255);
}

TEST(MipLevel, OddSidesSampleWhereEachTexelCentreFalls) {
    // 3 -> 1: the centre falls on texel 1 exactly.
    Image three = mipLevelBelow(ramp(3, 3));
    EXPECT_EQ(three.at(0, 0).r, 40);
    EXPECT_EQ(three.at(0, 0).g, 40);
    // 5 -> 2: centres at 0.75 and 3.25 of the texels (0, 40, 80, 120, 160).
    Image five = mipLevelBelow(ramp(5, 1));
    EXPECT_EQ(five.at(0, 0).r, 30);
    EXPECT_EQ(five.at(1, 0).r, 130);
    // A chain always ends at one texel.
    Image level = ramp(7, 3);
    int levels = 0;
    while (level.width() > 1 || level.height() > 1) {
        level = mipLevelBelow(level);
        ++levels;
    }
    EXPECT_EQ(levels, 2);
}
