#include "imaging/raster/blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <numbers>
#include <vector>

namespace tessiva {
namespace {

// Reference: separable convolution with a sampled Gaussian out to 5 sigma,
// edges repeated, in double precision.
std::vector<double> true_gaussian(const Mask& mask, double sigma) {
    const int w = mask.width(), h = mask.height();
    // A deviation of 0.3 gives ceil(1.5) = 2, so five kernel values. At 5 sigma the weight has
    // fallen to exp(-12.5), about 0.000004.
    const int reach = static_cast<int>(std::ceil(5 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double total = 0;
    for (int k = -reach; k <= reach; ++k) total += kernel[k + reach] = std::exp(-k * k / (2 * sigma * sigma));
    // Sampled and cut-off weights do not add up to 1; without this division even a flat mask would
    // change its value.
    for (double& v : kernel) v /= total;
    std::vector<double> tmp(static_cast<std::size_t>(w) * h), out(tmp.size());
    // Rows first, then columns over tmp. Nothing is rounded in between, so the reference adds no
    // rounding error of its own.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int k = -reach; k <= reach; ++k) s += kernel[k + reach] * mask.at(std::clamp(x + k, 0, w - 1), y);
            tmp[y * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int k = -reach; k <= reach; ++k) s += kernel[k + reach] * tmp[std::clamp(y + k, 0, h - 1) * w + x];
            out[y * w + x] = s;
        }
    return out;
}

// A ring and a dot: sharp edges, corners and a thin feature.
Mask test_pattern(int size) {
    Mask mask(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // At size 64 the ring covers 16 to 47 and its hole 20 to 43, four pixels thick.
            const bool ring = x >= size / 4 && x < 3 * size / 4 && y >= size / 4 && y < 3 * size / 4 &&
                              !(x >= size / 4 + 4 && x < 3 * size / 4 - 4 && y >= size / 4 + 4 && y < 3 * size / 4 - 4);
            if (ring) mask.at(x, y) = 255;
        }
    mask.at(size / 2, size / 2) = 255;
    // Two pixels from the left and bottom edges, so the repeated edges affect its blur.
    mask.at(2, size - 3) = 255;
    return mask;
}

TEST(GaussianBlur, StaysWithinTheDocumentedBoundOfATrueGaussian) {
    for (double sigma : {0.3, 0.5, 0.8, 1.0, 1.7, 1.99, 2.0, 2.5, 2.8, 3.0, 4.0, 4.99, 5.0, 5.3, 6.0, 7.7, 9.0, 12.0, 24.0}) {
        SCOPED_TRACE(sigma);
        const Mask mask = test_pattern(std::max(64, static_cast<int>(sigma * 8)));
        const Mask blurred = gaussian_blur(mask, sigma);
        const auto reference = true_gaussian(mask, sigma);
        double worst = 0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            worst = std::max(worst, std::abs(blurred.pixels()[i] - reference[i]));
        // From 2 to 5 the boxes are coarse and the dot two pixels from the
        // edge meets each box's own edge rule: up to 7 levels there.
        EXPECT_LE(worst, sigma < 2 ? 1.0 : (sigma < 5 ? 7.0 : 4.0));
        // Without that dot the shapes keep clear of the edges: from 2 to 5
        // the coarse boxes leave up to 5 levels on the thin ring, 4 from 5 up.
        Mask inner = mask;
        inner.at(2, inner.height() - 3) = 0;
        const auto inner_reference = true_gaussian(inner, sigma);
        double inner_worst = 0;
        const Mask inner_blurred = gaussian_blur(inner, sigma);
        for (std::size_t i = 0; i < inner_reference.size(); ++i)
            inner_worst = std::max(inner_worst, std::abs(inner_blurred.pixels()[i] - inner_reference[i]));
        EXPECT_LE(inner_worst, sigma < 2 ? 1.0 : (sigma < 5 ? 5.0 : 4.0));
    }
}

// Masks of a few distinct columns (rectangles, a background that is not 0),
// where each row is a sum of the columns' blurred indicators: the same bound,
// up to deviations far past the point where every row differs.
TEST(GaussianBlur, RectanglesStayWithinTheBoundAtEveryDeviation) {
    for (double sigma : {0.7, 1.5, 1.99, 2.0, 2.6, 3.5, 4.4, 4.99, 5.0, 8.0, 13.0, 30.0}) {
        SCOPED_TRACE(sigma);
        // Shapes in the middle half, as in the test pattern: the edges' rule
        // is the same for both and not what this compares.
        const int size = std::max(64, static_cast<int>(sigma * 8));
        Mask mask(size, size, 40);
        for (int y = size / 4; y < 3 * size / 4; ++y)
            for (int x = size / 4; x < 3 * size / 4; ++x) mask.at(x, y) = y < size / 2 ? 255 : 180;
        for (int y = 0; y < size; ++y) mask.at(size / 2 + 3, y) = 0;  // a thin column of its own
        const Mask blurred = gaussian_blur(mask, sigma);
        const auto reference = true_gaussian(mask, sigma);
        double worst = 0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            worst = std::max(worst, std::abs(blurred.pixels()[i] - reference[i]));
        EXPECT_LE(worst, sigma < 2 ? 1.0 : 4.0);
    }
}

std::vector<double> sampled(const Mask& mask) { return {mask.pixels().begin(), mask.pixels().end()}; }

double worst_difference(const Mask& blurred, const std::vector<double>& reference) {
    double worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        worst = std::max(worst, std::abs(blurred.pixels()[i] - reference[i]));
    return worst;
}

Mask random_mask(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Mask mask(width, height);
    for (auto& v : mask.pixels()) v = static_cast<std::uint8_t>(random() & 255);
    return mask;
}

// Shapes against the edges, where the repeated edge pixels come in, and
// masks smaller than the kernel, down to one pixel. The sampled kernel (below
// 2) repeats the mask's edge pixels, as the reference does; each box repeats
// the edge of what the box before it gave, which differs near the edges, so
// there only the range of values is checked.
TEST(GaussianBlur, EdgesAndTinyMasks) {
    struct Case {
        const char* name;
        Mask mask;
    };
    Mask half(50, 40, 0), corner(45, 45, 0), line(60, 30, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) half.at(x, y) = 230;
    corner.at(0, 0) = 255;
    for (int x = 0; x < 60; ++x) line.at(x, 29) = 255;  // along the bottom edge
    const Case cases[] = {{"half", half},
                          {"corner pixel", corner},
                          {"edge line", line},
                          {"1x1", Mask(1, 1, 200)},
                          {"1x7", random_mask(1, 7, 1)},
                          {"6x1", random_mask(6, 1, 2)},
                          {"2x2", random_mask(2, 2, 3)},
                          {"5x3", random_mask(5, 3, 4)},
                          {"9x11", random_mask(9, 11, 5)}};
    for (const Case& c : cases) {
        for (double sigma : {0.5, 1.0, 1.9, 2.0, 3.0, 4.5, 7.0, 40.0}) {
            SCOPED_TRACE(testing::Message() << c.name << " sigma " << sigma);
            const Mask blurred = gaussian_blur(c.mask, sigma);
            ASSERT_EQ(blurred.width(), c.mask.width());
            ASSERT_EQ(blurred.height(), c.mask.height());
            if (sigma < 2) {
                EXPECT_LE(worst_difference(blurred, true_gaussian(c.mask, sigma)), 1.0);
            } else {
                const auto [low, high] = std::minmax_element(c.mask.pixels().begin(), c.mask.pixels().end());
                for (auto v : blurred.pixels()) {
                    EXPECT_GE(v, *low);
                    EXPECT_LE(v, *high);
                }
            }
        }
    }
}

// A lone dot spreads at every deviation, the small ones included, and the
// result keeps its size.
TEST(GaussianBlur, SmallDeviationsStillBlur) {
    for (double sigma : {0.5, 0.8, 1.0, 1.5, 1.99, 2.0, 2.5, 3.0, 4.0, 4.99, 5.0}) {
        SCOPED_TRACE(sigma);
        Mask dot(41, 41, 0);
        dot.at(20, 20) = 255;
        const Mask blurred = gaussian_blur(dot, sigma);
        ASSERT_EQ(blurred.width(), 41);
        ASSERT_EQ(blurred.height(), 41);
        EXPECT_LT(blurred.at(20, 20), 255);
        EXPECT_GT(blurred.at(21, 20), 0);
        EXPECT_GT(blurred.at(20, 21), 0);
        EXPECT_EQ(blurred.at(20, 20), *std::max_element(blurred.pixels().begin(), blurred.pixels().end()));
    }
}

TEST(GaussianBlur, ConstantMasksStayConstant) {
    for (int value : {0, 1, 77, 128, 254, 255})
        for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {40, 30}, {17, 90}})
            for (double sigma : {0.4, 1.0, 1.99, 2.0, 3.3, 5.0, 8.0, 40.0, 300.0}) {
                const Mask flat(w, h, static_cast<std::uint8_t>(value));
                EXPECT_EQ(gaussian_blur(flat, sigma), flat) << value << " " << w << "x" << h << " sigma " << sigma;
            }
}

Mask mirrored(const Mask& mask) {
    Mask out(mask.width(), mask.height());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) out.at(mask.width() - 1 - x, y) = mask.at(x, y);
    return out;
}

Mask transposed(const Mask& mask) {
    Mask out(mask.height(), mask.width());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) out.at(y, x) = mask.at(x, y);
    return out;
}

// The Gaussian has no preferred side or axis: blurring a mirrored or
// transposed mask gives the mirrored or transposed blur, up to the float
// sums' rounding (at most 1 level).
TEST(GaussianBlur, MirroredAndTransposedMasksBlurAlike) {
    const Mask masks[] = {random_mask(37, 23, 9), test_pattern(48), random_mask(70, 5, 10)};
    for (const Mask& mask : masks)
        for (double sigma : {0.7, 1.5, 2.0, 3.0, 6.0, 25.0}) {
            SCOPED_TRACE(testing::Message() << mask.width() << "x" << mask.height() << " sigma " << sigma);
            const Mask blurred = gaussian_blur(mask, sigma);
            EXPECT_LE(worst_difference(gaussian_blur(mirrored(mask), sigma), sampled(mirrored(blurred))), 1.0);
            EXPECT_LE(worst_difference(gaussian_blur(transposed(mask), sigma), sampled(transposed(blurred))), 1.0);
        }
}

TEST(GaussianBlur, KeepsUniformMasksAndTotalWeight) {
    const Mask flat(40, 30, 77);
    EXPECT_EQ(gaussian_blur(flat, 9), flat);
    Mask dot(101, 101, 0);
    // An 11 x 11 square, 45 pixels from every edge, so at deviation 4 the repeated edges have
    // practically no influence on the total.
    for (int y = 45; y < 56; ++y)
        for (int x = 45; x < 56; ++x) dot.at(x, y) = 200;
    const Mask blurred = gaussian_blur(dot, 4);
    long before = 0, after = 0;
    for (auto v : dot.pixels()) before += v;
    for (auto v : blurred.pixels()) after += v;
    // The total is 121 * 200 = 24200; the room of 242 is for rounding each pixel to a byte.
    EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), before * 0.01);
    EXPECT_LT(blurred.at(50, 50), 200);
    // Seven rows below the square's last row, 55: the blur must have spread that far.
    EXPECT_GT(blurred.at(50, 62), 0);
}

TEST(GaussianBlur, NonPositiveDeviationLeavesTheMask) {
    const Mask mask = test_pattern(16);
    for (double deviation : {0.0, -0.0, -2.0, -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(gaussian_blur(mask, deviation), mask) << deviation;
}

TEST(GaussianBlur, DeviationFarLargerThanTheMask) {
    Mask mask(5, 3, 0);
    mask.at(0, 0) = 255;
    const Mask blurred = gaussian_blur(mask, 500);
    // With repeated edges a huge blur tends to the edge-weighted mean; all
    // values equal and small.
    for (auto v : blurred.pixels()) EXPECT_EQ(v, blurred.at(0, 0));
}

}  // namespace
}  // namespace tessiva
