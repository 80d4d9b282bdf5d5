/*
 * Checks the run-length image against plain pixel arrays built by simple loops, so each expected
 * result comes from code that knows nothing of shared rows or block copies. Seeded generators
 * build the same picture in two forms. The tests then paint, expand, resize or write out the
 * run-length form and require exact equality, with no tolerance. Both forms must get identical
 * strokes in identical order, since later paint covers earlier paint.
 */
#include "imaging/raster/run_length_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "imaging/raster/layered_bgra.h"
#include "imaging/raster/resample.h"

namespace tessiva {
namespace {

// Paints the same random runs into a run-length image and a plain image.
struct Pair {
    RunLengthImage runs;
    Image plain;
};

// The seed fixes the strokes, so a failure can be repeated from the seed in its message. Columns
// reach three pixels past either side to exercise clipping. At height 11 the extra row count is 0
// to 10 divided by 3, so a stroke covers one to four rows, cut off at the last row.
Pair random_pair(int width, int height, unsigned seed, int strokes) {
    std::mt19937 random(seed);
    const Rgba palette[] = {Rgba(0, 0, 0, 0), Rgba(250, 250, 248, 255), Rgba(212, 212, 216, 255),
                            Rgba(30, 90, 200, 128), Rgba(9, 9, 9, 0)};
    Pair pair{RunLengthImage(width, height, palette[1]), Image(width, height, palette[1])};
    std::uniform_int_distribution<int> column(-3, width + 3), row(0, height - 1), colour(0, 4);
    for (int i = 0; i < strokes; ++i) {
        int a = column(random), b = column(random);
        // The ends are inclusive and paint ignores a run whose start lies after its end, so
        // unordered draws would lose strokes.
        if (a > b) std::swap(a, b);
        // Whole bands of rows repeat, as in drawn shapes.
        const int y0 = row(random), y1 = std::min(height - 1, y0 + row(random) / 3);
        const Rgba value = palette[colour(random)];
        for (int y = y0; y <= y1; ++y) {
            pair.runs.paint(y, a, b, value);
            // Clips by hand what paint must clip itself; a stroke wholly outside leaves this loop
            // empty.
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
    edge.paint(0, 4, 9, Rgba(2, 2, 2, 2));
    edge.paint(0, -2, 0, Rgba(3, 3, 3, 3));
    edge.paint(-1, 0, 4, Rgba(4, 4, 4, 4));  // outside: ignored
    edge.paint(0, 3, 2, Rgba(4, 4, 4, 4));   // empty: ignored
    // Of the five pixels, 4..9 is cut to pixel 4 and -2..0 to pixel 0. Pixel 3 keeps the fill
    // because the run 3..2 is empty.
    const Image expanded = edge.expand();
    EXPECT_EQ(expanded.at(0, 0), Rgba(3, 3, 3, 3));
    EXPECT_EQ(expanded.at(3, 0), Rgba(1, 1, 1, 1));
    EXPECT_EQ(expanded.at(4, 0), Rgba(2, 2, 2, 2));
}

// Row by row, pixel by pixel, from the runs.
Image plain_pixels(const RunLengthImage& picture) {
    Image out(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const RunLengthImage::Row& runs = picture.row(y);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // A run stores just its first column and ends where the next one starts, the last at
            // the picture's width. At width 6, runs starting at 0 and 3 cover columns 0..2 and
            // 3..5.
            const int end = i + 1 < runs.size() ? runs[i + 1].first : picture.width();
            for (int x = runs[i].first; x < end; ++x) out.at(x, y) = runs[i].pixel;
        }
    }
    return out;
}

// Gives the reference bytes in blue, green, red, alpha order, with each product truncated by
// integer division. Rgba(30, 90, 200, 128) becomes 100, 45, 15, 128, as 200 * 128 / 255 is 100.39.
// A writer that rounds differently fails the comparison.
std::vector<std::uint8_t> plain_bgra(const Image& image) {
    std::vector<std::uint8_t> out;
    out.reserve(image.pixels().size() * 4);
    for (const Rgba& p : image.pixels())
        for (int c : {p.b * p.a / 255, p.g * p.a / 255, p.r * p.a / 255, int{p.a}}) out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// A few distinct rows of random runs, each repeated for a random stretch:
// stretches of one row and stretches longer than the blocks of rows the
// writers copy at once, rows that come back after others, and (in
// `separate`) rows alike in pixels but not sharing their runs.
struct Stretches {
    RunLengthImage shared;
    RunLengthImage separate;
};

Stretches random_stretches(int width, unsigned seed, int stretches, int longest) {
    std::mt19937 random(seed);
    const Rgba palette[] = {Rgba(0, 0, 0, 0), Rgba(250, 250, 248, 255), Rgba(30, 90, 200, 128), Rgba(7, 200, 9, 71)};
    std::uniform_int_distribution<int> column(-2, width + 2), colour(0, 3), length(1, longest), strokes(0, 6);
    std::vector<RunLengthImage::Row> distinct;
    for (int d = 0; d < 5; ++d) {
        RunLengthImage::Row row{{0, palette[colour(random)]}};
        for (int s = strokes(random); s > 0; --s) {
            int a = column(random), b = column(random);
            if (a > b) std::swap(a, b);
            RunLengthImage::paint_row(row, width, a, b, palette[colour(random)]);
        }
        distinct.push_back(row);
    }
    // Both lists grow together, one entry per picture row, so row y has the same pixels in either
    // image. Neighbouring stretches may pick the same row and merge into a longer one.
    std::vector<int> row_of;
    std::vector<RunLengthImage::Row> rows;
    for (int s = 0; s < stretches; ++s) {
        const int which = colour(random);
        for (int n = length(random); n > 0; --n) {
            row_of.push_back(which);
            rows.push_back(distinct[which]);
        }
    }
    return {RunLengthImage(width, distinct, row_of), RunLengthImage(width, rows)};
}

TEST(RunLengthImage, ExpandingAndWritingRepeatedRowsMatchesPixelByPixel) {
    // Widths from one pixel to a row longer than a block of copied rows;
    // some large enough to be written in bands.
    const struct {
        int width, longest;
    } cases[] = {{1, 700}, {3, 300}, {37, 300}, {1000, 300}, {4099, 60}, {33000, 12}};
    for (const auto& c : cases)
        for (unsigned seed = 1; seed <= 2; ++seed) {
            const int width = c.width;
            // Seed 2 caps stretches at three rows, so short repeats are tried at every width as
            // well as the long ones.
            const Stretches s = random_stretches(width, seed, 10, seed == 2 ? 3 : c.longest);
            ASSERT_EQ(s.shared, s.separate);
            const Image expected = plain_pixels(s.separate);
            const std::vector<std::uint8_t> expected_bgra = plain_bgra(expected);
            for (const RunLengthImage* picture : {&s.shared, &s.separate}) {
                EXPECT_EQ(picture->expand(), expected) << width << " wide, seed " << seed;
                // No palette colour premultiplies to a byte of 0xEE, so a skipped byte shows up,
                // even under transparent pixels whose correct value is zero.
                std::vector<std::uint8_t> written(expected_bgra.size(), 0xEE);
                write_premultiplied_bgra(*picture, written.data());
                EXPECT_EQ(written, expected_bgra) << width << " wide, seed " << seed;
            }
            for (int y = 0; y < expected.height(); ++y) {
                // Compares the runs themselves, not the row numbers they were built from, because
                // two separately generated rows can turn out equal. The top row has nothing above
                // it and must report false.
                const bool same = y > 0 && s.separate.row(y) == s.separate.row(y - 1);
                EXPECT_EQ(s.shared.same_as_above(y), same) << y;
                EXPECT_EQ(s.separate.same_as_above(y), same) << y;
            }
        }
}

// Rows share their runs until one of them is painted.
TEST(RunLengthImage, PaintingASharedRowLeavesTheOthers) {
    const Rgba grey(9, 9, 9, 255), red(200, 0, 0, 255), blue(0, 0, 200, 128);
    // Rows 0, 1 and 3 start with the same runs, as do rows 2 and 4. Painting row 1 must therefore
    // leave 0 and 3 grey, and painting row 2 must leave 4 red and blue.
    RunLengthImage picture(6, {RunLengthImage::Row{{0, grey}}, RunLengthImage::Row{{0, red}, {3, blue}}}, {0, 0, 1, 0, 1});
    picture.paint(1, 2, 3, blue);
    picture.paint(2, 0, 0, grey);
    picture.paint(3, 9, 12, red);  // outside the row: nothing changes
    Image expected(6, 5, grey);
    for (int x = 2; x <= 3; ++x) expected.at(x, 1) = blue;
    expected.at(0, 2) = grey;
    for (int x = 1; x < 3; ++x) expected.at(x, 2) = red;
    for (int x = 0; x < 3; ++x) expected.at(x, 4) = red;
    for (int x = 3; x < 6; ++x) expected.at(x, 2) = expected.at(x, 4) = blue;
    EXPECT_EQ(picture.expand(), expected);
    EXPECT_EQ(plain_pixels(picture), expected);
    EXPECT_NE(picture, RunLengthImage(6, 5, grey));
    // Rows 0 and 1 were alike before the painting, so an answer kept from construction would be
    // wrong for row 1.
    for (int y = 0; y < 5; ++y) EXPECT_FALSE(picture.same_as_above(y)) << y;
}

// The run-length reduction must give exactly the pixels of the plain one.
TEST(RunLengthImage, ResizeMatchesResizingThePlainImage) {
    struct Case {
        int in_w, in_h, out_w, out_h;
        Filter filter;
    };
    // Covers whole and fractional ratios, a width that grows while the height shrinks, an
    // unchanged height and an unchanged size.
    const Case cases[] = {
        {90, 36, 30, 12, Filter::lanczos}, {61, 40, 20, 13, Filter::lanczos}, {30, 30, 45, 17, Filter::lanczos},
        {12, 9, 5, 9, Filter::lanczos},    {64, 32, 32, 16, Filter::box},     {50, 21, 7, 7, Filter::box},
        {20, 20, 20, 20, Filter::lanczos}, {20, 10, 40, 5, Filter::nearest},  {6, 300, 2, 100, Filter::lanczos},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            // Strokes rise from 7 to 42 with the seed, going from long runs to finely broken rows.
            const Pair pair = random_pair(c.in_w, c.in_h, seed, seed * 7);
            EXPECT_EQ(resize(pair.runs, c.out_w, c.out_h, c.filter), resize(pair.plain, c.out_w, c.out_h, c.filter))
                << c.in_w << "x" << c.in_h << " -> " << c.out_w << "x" << c.out_h << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace tessiva
