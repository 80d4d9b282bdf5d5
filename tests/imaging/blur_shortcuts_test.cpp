// The box blur skips repeated columns and rows and never keeps a full float
// copy of the mask; these tests hold it to plain passes over every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "imaging/raster/blur.h"
#include "imaging/raster/blur_boxes.h"
#include "imaging/raster/raster_ops.h"
#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {
namespace {

// kBoxPasses extended boxes along one signal, edges repeated, with the same
// running-sum arithmetic in float.
void box_passes(std::vector<float>& signal, const ExtendedBox& box) {
    const int length = static_cast<int>(signal.size()), r = box.radius;
    const float norm = static_cast<float>(box.norm), edge = static_cast<float>(box.edge);
    // Positions outside the signal read its first or last sample. The signal must not be empty,
    // since the clamp would then have an upper bound below its lower one.
    auto at = [&](const std::vector<float>& s, int p) { return s[std::clamp(p, 0, length - 1)]; };
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        // Each pass reads from a copy, because a sample already overwritten is still needed by the
        // positions up to r + 1 further on.
        const std::vector<float> in = signal;
        float sum = 0;
        for (int k = -r; k <= r; ++k) sum += at(in, k);
        for (int p = 0; p < length; ++p) {
            // The window is 2r + 1 full samples plus one on either side that counts only by the
            // edge weight.
            signal[p] = (sum + edge * (at(in, p - r - 1) + at(in, p + r + 1))) * norm;
            // Moves the window on by one: with r = 2 at p = 3 it covers 1 to 5, so sample 6 comes
            // in and sample 1 goes out. The difference is taken first and then added; another
            // grouping could round differently in float, and the tests compare for equality.
            sum += at(in, p + r + 1) - at(in, p - r);
        }
    }
}

// The slow reference: all columns first, then all rows, in float throughout. Rounding to bytes
// happens once, at the very end; rounding between the two directions would lose fractions and
// change the result.
Mask plain_box_blur(const Mask& mask, double deviation) {
    const ExtendedBox box = box_for(deviation);
    const int w = mask.width(), h = mask.height();
    std::vector<float> image(mask.pixels().begin(), mask.pixels().end());
    std::vector<float> signal;
    for (int x = 0; x < w; ++x) {
        signal.resize(h);
        for (int y = 0; y < h; ++y) signal[y] = image[y * w + x];
        box_passes(signal, box);
        for (int y = 0; y < h; ++y) image[y * w + x] = signal[y];
    }
    Mask out(w, h);
    for (int y = 0; y < h; ++y) {
        signal.assign(image.begin() + y * w, image.begin() + (y + 1) * w);
        box_passes(signal, box);
        for (int x = 0; x < w; ++x) out.at(x, y) = to_byte(signal[x]);
    }
    return out;
}

// Rounded rings like the highlight's (long runs of equal rows and columns),
// plus a few stray pixels that break the runs.
Mask ring_mask(int size, int radius, unsigned seed) {
    // The second, smaller rectangle clears the middle of the first, so the drawing order matters.
    // At size 60 the outer one runs from 12 to 48 and the inner from 15 to 45, which leaves a band
    // 3 pixels wide.
    Mask mask(size, size, 0);
    ShapePaint<std::uint8_t> on, off;
    on.fill = 255;
    off.fill = 0;
    draw_rounded_rectangle(mask, Corners{size / 5.0, size / 5.0, size * 0.8, size * 0.8}, radius + 6.0, on);
    draw_rounded_rectangle(mask, Corners{size / 4.0, size / 4.0, size * 0.75, size * 0.75}, radius, off);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(0, size - 1);
    // Seed 0 adds no stray pixel and keeps the runs intact; seeds 1 to 3 add that many, though two
    // may land on the same spot.
    for (unsigned i = 0; i < seed % 4; ++i) mask.at(coordinate(random), coordinate(random)) = 200;
    return mask;
}

TEST(BlurShortcuts, BoxBlurMatchesPlainPassesExactly) {
    struct Case {
        int size, radius;
        double deviation;
    };
    // Deviation 60 on a mask of 64 pixels makes the repeated edges weigh heavily in the sums.
    for (const Case& c : {Case{60, 3, 2}, Case{80, 5, 3.5}, Case{120, 8, 5}, Case{150, 0, 12}, Case{97, 20, 30}, Case{64, 4, 60}, Case{200, 16, 24}}) {
        for (unsigned seed = 0; seed < 4; ++seed) {
            const Mask mask = ring_mask(c.size, c.radius, seed);
            EXPECT_EQ(gaussian_blur(mask, c.deviation), plain_box_blur(mask, c.deviation))
                << "size " << c.size << " deviation " << c.deviation << " seed " << seed;
        }
    }
    // One pixel wide: along a row each sample is a repeat of the same pixel.
    Mask column(1, 50, 0);
    column.at(0, 25) = 255;
    EXPECT_EQ(gaussian_blur(column, 7), plain_box_blur(column, 7));
}

TEST(BlurShortcuts, GlowIsBlurScaleAndMaximum) {
    for (double deviation : {1.0, 2.0, 5.0, 12.0, 40.0}) {
        for (double factor : {0.0, 0.65, 1.0}) {
            const Mask mask = ring_mask(110, 10, 3);
            // Factor 0 scales the blur away and must leave the mask as it was. Otherwise the
            // larger of mask and scaled blur wins, so a glow never darkens a pixel.
            Mask expected = mask;
            Mask glow = gaussian_blur(mask, deviation);
            scale_values(glow, factor);
            maximum(expected, glow);
            Mask glowing = mask;
            add_glow(glowing, deviation, factor);
            EXPECT_EQ(glowing, expected) << "deviation " << deviation << " factor " << factor;
        }
    }
}

// Only a corner wanted, from a mask that holds just what it depends on:
// bit for bit what the whole mask gives there, untouched elsewhere.
TEST(BlurShortcuts, GlowOfACornerMatchesTheWholeMask) {
    for (double deviation : {1.0, 1.7, 2.0, 5.0, 12.0, 30.0}) {
        const Mask whole = ring_mask(180, 12, 2);
        Mask expected = whole;
        add_glow(expected, deviation, 0.65);
        std::vector<int> wanted(70);
        for (int y = 0; y < 70; ++y) wanted[y] = 20 + y;  // a ragged right edge
        const int reach = blur_reach(deviation);
        // The widest wanted row is the last, 20 + 69 = 89 columns. The crop adds the blur's reach
        // to the right and below, but cannot go past the mask's own 180 pixels.
        const int stored = std::min(180, 89 + reach);
        Mask corner = crop(whole, PixelBox{0, 0, stored, std::min(180, 70 + reach)});
        const Mask before = corner;
        add_glow_corner(corner, 180, 180, wanted, deviation, 0.65);
        for (int y = 0; y < corner.height(); ++y)
            for (int x = 0; x < corner.width(); ++x) {
                // The row test comes first because wanted has only 70 entries while the crop is
                // taller.
                const bool is_wanted = y < 70 && x < wanted[y];
                ASSERT_EQ(corner.at(x, y), is_wanted ? expected.at(x, y) : before.at(x, y))
                    << "deviation " << deviation << " at " << x << "," << y;
            }
    }
}

TEST(BlurShortcuts, NoGlowWithoutADeviation) {
    // NaN needs its own case: it compares false with everything, so a check for a deviation of 0
    // or less would let it through.
    for (double deviation : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        const Mask mask = ring_mask(60, 6, 1);
        Mask glowing = mask;
        add_glow(glowing, deviation, 1.5);
        EXPECT_EQ(glowing, mask) << deviation;
        EXPECT_EQ(blur_reach(deviation), 0) << deviation;
    }
}

TEST(BlurShortcuts, GlowOfACornerRefusesAMaskThatHoldsTooLittle) {
    const int reach = blur_reach(12);
    // One column short of the 50 wanted plus the reach, with enough rows, so the width alone must
    // cause the refusal. The mask below has exactly the least size and must be accepted.
    Mask corner(50 + reach - 1, 50 + reach, 0);
    EXPECT_THROW(add_glow_corner(corner, 400, 400, std::vector<int>(50, 50), 12, 1), std::invalid_argument);
    Mask enough(50 + reach, 50 + reach, 0);
    EXPECT_NO_THROW(add_glow_corner(enough, 400, 400, std::vector<int>(50, 50), 12, 1));
}

// The exact halving of masks against the general filter, which RGBA images
// still take: an opaque grey image carries the mask in every colour channel.
TEST(BlurShortcuts, BoxHalvingOfMasksMatchesTheGeneralFilter) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 255);
    // Both sides are even, so halving maps each 2 x 2 block to one pixel; 35 to 17 would not be an
    // exact half.
    for (auto [w, h] : {std::pair{2, 2}, {10, 6}, {34, 34}, {2, 18}}) {
        Mask mask(w, h);
        for (auto& v : mask.pixels()) v = static_cast<std::uint8_t>(value(random));
        Image grey(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grey.at(x, y) = Rgba(mask.at(x, y), mask.at(x, y), mask.at(x, y), 255);
        const Mask half = resize(mask, w / 2, h / 2, Filter::box);
        const Image general = resize(grey, w / 2, h / 2, Filter::box);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) EXPECT_EQ(half.at(x, y), general.at(x, y).r) << x << "," << y;
    }
}

}  // namespace
}  // namespace tessiva
