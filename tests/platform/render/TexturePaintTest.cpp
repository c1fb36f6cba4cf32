// Painted textures: painting ahead on the workers, and the pixels handed over
// to a device and painted again when asked.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace zel {
namespace {

// A picture that depends on its seed in every pixel, and counts its paintings.
std::shared_ptr<Texture> counted(int seed, std::atomic<int>& paints) {
    return std::make_shared<Texture>(
        16, 8,
        [seed, &paints] {
            ++paints;
            Image img(16, 8);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    img.at(x, y) = {std::uint8_t(seed), std::uint8_t(x * 16), std::uint8_t(y * 32), 255};
            return img;
        },
        "t" + std::to_string(seed));
}

bool samePixels(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel &p = a.at(x, y), &q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

TEST(TexturePaint, AheadGivesThePictureOnceAndAHandedOverOneIsPaintedAgain) {
    std::atomic<int> paints{0}, inPlacePaints{0};
    auto ahead = counted(7, paints);
    auto inPlace = counted(7, inPlacePaints);
    ahead->paintAhead();
    ahead->paintAhead();  // already on its way: not painted twice
    EXPECT_TRUE(samePixels(ahead->image(), inPlace->image()));
    EXPECT_EQ(paints, 1);

    Image handed = ahead->takeImage();
    EXPECT_TRUE(samePixels(handed, inPlace->image()));
    EXPECT_EQ(paints, 1);
    // The texture kept nothing: asked again, it paints the same picture.
    EXPECT_TRUE(samePixels(ahead->image(), handed));
    EXPECT_EQ(paints, 2);
    ahead->paintAhead();  // its pixels are there: nothing to do
    EXPECT_EQ(paints, 2);
}

TEST(TexturePaint, ATextureMadeFromAnImageKeepsItsPixels) {
    Image img(2, 2, Color{1, 0, 0, 1});
    Texture t(img, "red");
    t.paintAhead();
    Image handed = t.takeImage();
    EXPECT_TRUE(samePixels(handed, img));
    EXPECT_TRUE(samePixels(t.image(), img));

    // A new picture replaces the painting for good.
    std::atomic<int> paints{0};
    auto painted = counted(3, paints);
    painted->paintAhead();
    painted->setImage(img);
    EXPECT_TRUE(samePixels(painted->takeImage(), img));
    EXPECT_TRUE(samePixels(painted->image(), img));
}

TEST(TexturePaint, ManyPaintedAheadSomeDroppedBeforeTheirTurn) {
    std::atomic<int> paints{0}, refPaints{0};
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 64; ++i) {
        textures.push_back(counted(i, paints));
        textures.back()->paintAhead();
    }
    for (int i = 0; i < 64; i += 2) textures[static_cast<std::size_t>(i)].reset();
    for (int i = 1; i < 64; i += 2)
        EXPECT_TRUE(samePixels(textures[static_cast<std::size_t>(i)]->image(), counted(i, refPaints)->image())) << i;
    EXPECT_LE(paints, 64);  // each at most once, whoever painted it
    EXPECT_GE(paints, 32);
}

}  // namespace
}  // namespace zel
