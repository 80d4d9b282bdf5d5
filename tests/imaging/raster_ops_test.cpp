/*
 * Pins the arithmetic of the raster helpers on images of a few pixels, small enough that the
 * expected values can be worked out by hand. Each test builds its own inputs, applies an operation
 * and compares exact bytes, so a change in rounding or clipping shows up at once. Pasting,
 * compositing, scaling and setting a channel change their first argument in place, while cropping
 * and colorizing return a new picture.
 */
#include "imaging/raster/raster_ops.h"

#include <gtest/gtest.h>

namespace tessiva {
namespace {

TEST(RasterOps, CropKeepsTheBoxAndPadsOutsideWithTransparency) {
    Image image(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) image.at(x, y) = Rgba(x, y, 9, 255);
    // Right and bottom are exclusive, so this box is 4 by 2. Its columns 2 and 3 lie past the
    // source's last column and come out transparent.
    const Image part = crop(image, PixelBox{2, 1, 6, 3});
    ASSERT_EQ(part.width(), 4);
    ASSERT_EQ(part.height(), 2);
    EXPECT_EQ(part.at(0, 0), Rgba(2, 1, 9, 255));
    EXPECT_EQ(part.at(1, 1), Rgba(3, 2, 9, 255));
    EXPECT_EQ(part.at(2, 0), Rgba(0, 0, 0, 0));
    const Image outside = crop(image, PixelBox{-10, -10, -5, -5});
    EXPECT_EQ(outside.width(), 5);
    for (const Rgba& p : outside.pixels()) EXPECT_EQ(p.a, 0);
}

TEST(RasterOps, PasteClipsAtEveryEdge) {
    Mask dst(4, 4, 0);
    const Mask src(3, 3, 9);
    // Source columns 1 and 2 land in columns 0 and 1, and the third source row falls below the
    // mask.
    paste(dst, src, -1, 2);
    EXPECT_EQ(dst.at(0, 2), 9);
    EXPECT_EQ(dst.at(1, 3), 9);
    EXPECT_EQ(dst.at(2, 2), 0);
    EXPECT_EQ(dst.at(0, 1), 0);
    paste(dst, src, 10, 10);  // entirely outside
}

TEST(RasterOps, PasteThroughAMaskMixesAllChannels) {
    Image dst(2, 1, Rgba(0, 0, 0, 0));
    const Image src(2, 1, Rgba(255, 100, 50, 255));
    Mask mask(2, 1);
    mask.at(0, 0) = 255;
    mask.at(1, 0) = 128;
    paste(dst, src, 0, 0, mask);
    EXPECT_EQ(dst.at(0, 0), Rgba(255, 100, 50, 255));
    // Alpha is mixed like the colours: 100 * 128 / 255 = 50.2 gives 50, and 255 gives 128.
    EXPECT_EQ(dst.at(1, 0), Rgba(128, 50, 25, 128));
}

TEST(RasterOps, AlphaCompositeIsSourceOver) {
    Image dst(3, 1);
    dst.at(0, 0) = Rgba(0, 0, 255, 255);
    dst.at(1, 0) = Rgba(0, 0, 255, 255);
    dst.at(2, 0) = Rgba(0, 0, 0, 0);
    Image src(3, 1, Rgba(255, 0, 0, 128));
    src.at(0, 0) = Rgba(9, 9, 9, 0);
    alpha_composite(dst, src);
    EXPECT_EQ(dst.at(0, 0), Rgba(0, 0, 255, 255));
    EXPECT_EQ(dst.at(1, 0), Rgba(128, 0, 127, 255));
    EXPECT_EQ(dst.at(2, 0), Rgba(255, 0, 0, 128));  // onto transparency the colour stays
}

TEST(RasterOps, MaximumMultiplyAndScale) {
    Mask a(3, 1), b(3, 1);
    a.pixels() = {10, 200, 255};
    b.pixels() = {50, 100, 128};
    Mask m = a;
    maximum(m, b);
    EXPECT_EQ(m.pixels(), (std::vector<std::uint8_t>{50, 200, 255}));
    Mask p = a;
    multiply(p, b);
    // Products are divided by 255 and rounded: 10 * 50 / 255 = 1.96 gives 2, 200 * 100 / 255 =
    // 78.4 gives 78.
    EXPECT_EQ(p.pixels(), (std::vector<std::uint8_t>{2, 78, 128}));
    Mask s(3, 1);
    s.pixels() = {255, 1, 100};
    scale_values(s, 0.65);
    EXPECT_EQ(s.pixels(), (std::vector<std::uint8_t>{166, 1, 65}));
    Mask half(1, 1);
    half.pixels() = {5};
    scale_values(half, 0.5);  // 2.5 to even
    EXPECT_EQ(half.at(0, 0), 2);
    EXPECT_THROW(maximum(m, Mask(2, 2)), std::invalid_argument);
}

TEST(RasterOps, ChannelsAndColorize) {
    Image image(2, 1, Rgba(1, 2, 3, 4));
    EXPECT_EQ(channel(image, 2).pixels(), (std::vector<std::uint8_t>{3, 3}));
    Mask alpha(2, 1);
    alpha.pixels() = {0, 99};
    set_channel(image, 3, alpha);
    EXPECT_EQ(image.at(1, 0), Rgba(1, 2, 3, 99));
    const Image tinted = colorize(alpha, Rgb{7, 8, 9});
    EXPECT_EQ(tinted.at(1, 0), Rgba(7, 8, 9, 99));
}

}  // namespace
}  // namespace tessiva
