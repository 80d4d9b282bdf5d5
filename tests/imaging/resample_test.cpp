/*
 * Checks resizing with the box, nearest and Lanczos filters on inputs whose result is known
 * beforehand: block means, repeated pixels, flat areas, a hard step and a transparent edge. Box,
 * nearest and flat results are compared exactly, while pixels close to an edge get bounds, because
 * Lanczos may overshoot there.
 */
#include "imaging/raster/resample.h"

#include <gtest/gtest.h>

namespace tessiva {
namespace {

TEST(Resize, BoxHalvingIsTheMeanOfEachBlock) {
    Mask mask(4, 2);
    // Values run row by row, so the second block is 10, 20, 30 and 40, with mean 25.
    mask.pixels() = {0, 255, 10, 20, 255, 255, 30, 40};
    const Mask half = resize(mask, 2, 1, Filter::box);
    EXPECT_EQ(half.at(0, 0), 191);  // 765 / 4 = 191.25
    EXPECT_EQ(half.at(1, 0), 25);
}

TEST(Resize, NearestPicksTheCoveringSourcePixel) {
    Mask mask(3, 1);
    mask.pixels() = {1, 2, 3};
    EXPECT_EQ(resize(mask, 6, 1, Filter::nearest).pixels(), (std::vector<std::uint8_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(resize(mask, 1, 1, Filter::nearest).pixels(), (std::vector<std::uint8_t>{2}));
    Image strip(1, 1, Rgba(5, 6, 7, 8));
    const Image wide = resize(strip, 4, 3, Filter::nearest);
    for (const Rgba& p : wide.pixels()) EXPECT_EQ(p, Rgba(5, 6, 7, 8));
}

TEST(Resize, LanczosKeepsUniformAreasExact) {
    const Image flat(90, 30, Rgba(12, 200, 99, 255));
    // Weights that did not add up exactly would shift a flat area by a level.
    const Image small = resize(flat, 30, 10);
    for (const Rgba& p : small.pixels()) EXPECT_EQ(p, Rgba(12, 200, 99, 255));
    const Mask m(7, 7, 33);
    const Mask stretched = resize(m, 19, 3);
    for (auto v : stretched.pixels()) EXPECT_EQ(v, 33);
}

TEST(Resize, LanczosReductionAveragesAndRingsOnlySlightly) {
    Mask mask(60, 6, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 30; x < 60; ++x) mask.at(x, y) = 255;
    // At a third of the size the step falls exactly between output columns 9 and 10; columns 8 and
    // 11 may ring by up to 10 levels.
    const Mask small = resize(mask, 20, 2);
    EXPECT_EQ(small.at(0, 0), 0);
    EXPECT_EQ(small.at(19, 0), 255);
    EXPECT_LE(small.at(8, 0), 10);
    EXPECT_GE(small.at(11, 0), 245);
    EXPECT_GT(small.at(10, 0), small.at(9, 0));
}

TEST(Resize, TransparentPixelsLendNoColour) {
    Image image(6, 3, Rgba(0, 0, 0, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x) image.at(x, y) = Rgba(255, 255, 255, 255);
    const Rgba edge = resize(image, 2, 1).at(1, 0);
    EXPECT_GT(edge.a, 200);
    EXPECT_EQ(edge.r, 255);  // premultiplied filtering: no darkening from the black transparent pixels
    // Output column 1 now covers source columns 2 and 3, one transparent and one white, so its
    // alpha is partial while its colour stays white.
    const Image half = resize(image, 3, 1);
    EXPECT_EQ(half.at(1, 0).r, 255);
    EXPECT_GT(half.at(1, 0).a, 0);
    EXPECT_LT(half.at(1, 0).a, 255);
}

TEST(Resize, SizesBelowOneBecomeOne) {
    const Image image(5, 5, Rgba(1, 2, 3, 255));
    const Image tiny = resize(image, 0, -4);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
    EXPECT_EQ(tiny.at(0, 0), Rgba(1, 2, 3, 255));
}

}  // namespace
}  // namespace tessiva
