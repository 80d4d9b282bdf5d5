/*
 * Uses a plain image as the reference for the run-length one. Random strokes are painted into
 * both, then the two must agree after expanding and also after resizing with each filter.
 * Comparisons are exact, so a shortcut that rounds differently from the plain path fails here.
 * Fixed seeds make a failing picture repeatable.
 */
#include "imaging/raster/run_length_image.h"

#include <gtest/gtest.h>

#include <random>

#include "imaging/raster/resample.h"

namespace tessiva {
namespace {

// Paints the same random runs into a run-length image and a plain image.
struct Pair {
    RunLengthImage runs;
    Image plain;
};

Pair random_pair(int width, int height, unsigned seed, int strokes) {
    std::mt19937 random(seed);
    // Two entries have zero alpha but different colours, so runs must not be merged just because
    // both are invisible.
    const Rgba palette[] = {Rgba(0, 0, 0, 0), Rgba(250, 250, 248, 255), Rgba(212, 212, 216, 255),
                            Rgba(30, 90, 200, 128), Rgba(9, 9, 9, 0)};
    Pair pair{RunLengthImage(width, height, palette[1]), Image(width, height, palette[1])};
    // Columns reach three pixels past either side to exercise clipping. Rows stay inside, because
    // the plain image is written without a check on y.
    std::uniform_int_distribution<int> column(-3, width + 3), row(0, height - 1), colour(0, 4);
    for (int i = 0; i < strokes; ++i) {
        int a = column(random), b = column(random);
        if (a > b) std::swap(a, b);
        // Whole bands of rows repeat, as in drawn shapes.
        const int y0 = row(random), y1 = std::min(height - 1, y0 + row(random) / 3);
        const Rgba value = palette[colour(random)];
        for (int y = y0; y <= y1; ++y) {
            // Both ends of the run are inclusive, and paint clips them itself; the loop for the
            // plain image has to clip by hand.
            pair.runs.paint(y, a, b, value);
            for (int x = std::max(a, 0); x <= std::min(b, width - 1); ++x) pair.plain.at(x, y) = value;
        }
    }
    return pair;
}

TEST(RunLengthImage, PaintingMatchesPlainPixels) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Pair pair = random_pair(37, 11, seed, 25);
        EXPECT_EQ(pair.runs.expand(), pair.plain) << "seed " << seed;
    }
    RunLengthImage edge(5, 1, Rgba(1, 1, 1, 1));
    // Clipped to column 4, the last one. The next stroke is clipped to column 0 in the same way.
    edge.paint(0, 4, 9, Rgba(2, 2, 2, 2));
    edge.paint(0, -2, 0, Rgba(3, 3, 3, 3));
    edge.paint(-1, 0, 4, Rgba(4, 4, 4, 4));  // outside: ignored
    edge.paint(0, 3, 2, Rgba(4, 4, 4, 4));   // empty: ignored
    const Image expanded = edge.expand();
    EXPECT_EQ(expanded.at(0, 0), Rgba(3, 3, 3, 3));
    EXPECT_EQ(expanded.at(3, 0), Rgba(1, 1, 1, 1));
    EXPECT_EQ(expanded.at(4, 0), Rgba(2, 2, 2, 2));
}

// The run-length reduction must give exactly the pixels of the plain one.
TEST(RunLengthImage, ResizeMatchesResizingThePlainImage) {
    struct Case {
        int in_w, in_h, out_w, out_h;
        Filter filter;
    };
    // Mixes whole and fractional reductions, enlarging in one direction while reducing in the
    // other, an unchanged height, an unchanged size and a very tall, narrow picture.
    const Case cases[] = {
        {90, 36, 30, 12, Filter::lanczos}, {61, 40, 20, 13, Filter::lanczos}, {30, 30, 45, 17, Filter::lanczos},
        {12, 9, 5, 9, Filter::lanczos},    {64, 32, 32, 16, Filter::box},     {50, 21, 7, 7, Filter::box},
        {20, 20, 20, 20, Filter::lanczos}, {20, 10, 40, 5, Filter::nearest},  {6, 300, 2, 100, Filter::lanczos},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            // Between 7 and 42 strokes, so both sparse and busy pictures are resized.
            const Pair pair = random_pair(c.in_w, c.in_h, seed, seed * 7);
            EXPECT_EQ(resize(pair.runs, c.out_w, c.out_h, c.filter), resize(pair.plain, c.out_w, c.out_h, c.filter))
                << c.in_w << "x" << c.in_h << " -> " << c.out_w << "x" << c.out_h << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace tessiva
