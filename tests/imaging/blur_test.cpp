#include "imaging/raster/blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessiva {
namespace {

// Reference: separable convolution with a sampled Gaussian out to 5 sigma,
// edges repeated, in double precision.
std::vector<double> true_gaussian(const Mask& mask, double sigma) {
    const int w = mask.width(), h = mask.height();
    const int reach = static_cast<int>(std::ceil(5 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double total = 0;
    for (int k = -reach; k <= reach; ++k) total += kernel[k + reach] = std::exp(-k * k / (2 * sigma * sigma));
    for (double& v : kernel) v /= total;
    std::vector<double> tmp(static_cast<std::size_t>(w) * h), out(tmp.size());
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
            const bool ring = x >= size / 4 && x < 3 * size / 4 && y >= size / 4 && y < 3 * size / 4 &&
                              !(x >= size / 4 + 4 && x < 3 * size / 4 - 4 && y >= size / 4 + 4 && y < 3 * size / 4 - 4);
            if (ring) mask.at(x, y) = 255;
        }
    mask.at(size / 2, size / 2) = 255;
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
        EXPECT_LE(worst, sigma < 5 ? 1.0 : 4.0);
    }
}

// Masks of a few distinct columns (rectangles, a background that is not 0),
// where each row is a sum of the columns' blurred indicators: the same bound,
// up to deviations far past the point where every row differs.
TEST(GaussianBlur, RectanglesStayWithinTheBoundAtEveryDeviation) {
    for (double sigma : {0.7, 2.0, 3.5, 5.0, 8.0, 13.0, 30.0}) {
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
        EXPECT_LE(worst, sigma < 5 ? 1.0 : 4.0);
    }
}

TEST(GaussianBlur, KeepsUniformMasksAndTotalWeight) {
    const Mask flat(40, 30, 77);
    EXPECT_EQ(gaussian_blur(flat, 9), flat);
    Mask dot(101, 101, 0);
    for (int y = 45; y < 56; ++y)
        for (int x = 45; x < 56; ++x) dot.at(x, y) = 200;
    const Mask blurred = gaussian_blur(dot, 4);
    long before = 0, after = 0;
    for (auto v : dot.pixels()) before += v;
    for (auto v : blurred.pixels()) after += v;
    EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), before * 0.01);
    EXPECT_LT(blurred.at(50, 50), 200);
    EXPECT_GT(blurred.at(50, 62), 0);
}

TEST(GaussianBlur, NonPositiveDeviationLeavesTheMask) {
    const Mask mask = test_pattern(16);
    EXPECT_EQ(gaussian_blur(mask, 0), mask);
    EXPECT_EQ(gaussian_blur(mask, -2), mask);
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
