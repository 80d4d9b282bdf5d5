/*
 * Pins which pixels the shape drawing covers, using single probes on either side of each boundary.
 * Box corners are inclusive, outlines grow inwards from the box, and drawn pixels replace the old
 * ones instead of blending with them. The same rectangle code is run on colour images and on
 * masks. Lines and polylines are compared at their ends and joints, where the two differ.
 */
#include "imaging/raster/shapes.h"

#include <gtest/gtest.h>

namespace tessiva {
namespace {

// The low alpha is deliberate for the checks: a fill that blended with the old pixel would not
// give back exactly this value.
constexpr Rgba kFill(10, 20, 30, 40);
constexpr Rgba kLine(200, 100, 0, 255);
constexpr Rgba kOld(1, 1, 1, 1);

ShapePaint<Rgba> paint(std::optional<Rgba> fill, std::optional<Rgba> outline, double width) {
    return ShapePaint<Rgba>{fill, outline, width};
}

TEST(RoundedRectangle, InclusiveCornersOutlineInsideAndReplacedPixels) {
    Image image(30, 20, kOld);
    // Covers columns 2 to 21 and rows 3 to 12, which is 20 by 10 pixels including the outline.
    draw_rounded_rectangle(image, Corners{2, 3, 21, 12}, 0, paint(kFill, kLine, 2));
    struct Case { int x, y; Rgba expected; };
    const Case cases[] = {
        {1, 5, kOld},    {2, 5, kLine},  {3, 5, kLine},  {4, 5, kFill},   // left edge, 2 wide
        {21, 5, kLine},  {22, 5, kOld},  {20, 5, kLine}, {19, 5, kFill},  // right edge inclusive
        {10, 2, kOld},   {10, 3, kLine}, {10, 4, kLine}, {10, 5, kFill},
        {10, 12, kLine}, {10, 13, kOld}, {2, 3, kLine},  {21, 12, kLine},  // square corners
    };
    for (const Case& c : cases) EXPECT_EQ(image.at(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(RoundedRectangle, CornersAreCutByTheRadius) {
    Image image(20, 20);
    draw_rounded_rectangle(image, Corners{0, 0, 19, 19}, 6, paint(kFill, std::nullopt, 0));
    EXPECT_EQ(image.at(0, 0).a, 0);
    // The centre of this pixel is 4.5 from the arc's centre (6, 6) in both directions, about 6.4
    // in all, so radius 6 misses it.
    EXPECT_EQ(image.at(1, 1).a, 0);
    EXPECT_EQ(image.at(3, 3), kFill);  // inside the arc (distance to (6,6) is 3.5 / centre 2.5)
    EXPECT_EQ(image.at(0, 10), kFill);
    EXPECT_EQ(image.at(19, 19).a, 0);
    EXPECT_EQ(image.at(10, 19), kFill);
}

TEST(RoundedRectangle, RadiusBeyondHalfTheSideMakesAPill) {
    Image a(40, 10), b(40, 10);
    // The box is 10 pixels high, so a radius of 100 is cut to 5 and both pictures must be equal.
    draw_rounded_rectangle(a, Corners{0, 0, 39, 9}, 100, paint(kFill, kLine, 1));
    draw_rounded_rectangle(b, Corners{0, 0, 39, 9}, 5, paint(kFill, kLine, 1));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.at(0, 0).a, 0);
    EXPECT_EQ(a.at(0, 5), kLine);  // the round end reaches the box edge at mid height
}

TEST(RoundedRectangle, OutlineWiderThanHalfTheBoxFillsItWithOutline) {
    Image image(10, 10);
    // Corners 0 to 5 make a 6 by 6 box; three pixels of outline from each side meet in the middle
    // and leave no fill.
    draw_rounded_rectangle(image, Corners{0, 0, 5, 5}, 0, paint(kFill, kLine, 3));
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x) EXPECT_EQ(image.at(x, y), kLine);
    EXPECT_EQ(image.at(6, 6).a, 0);
}

TEST(RoundedRectangle, ClipsToTheRasterAndWorksOnMasks) {
    Mask mask(8, 8, 7);
    ShapePaint<std::uint8_t> p;
    p.fill = 200;
    // The part inside the raster is rows 4 to 7 over the full width. Clipping must not pull the
    // shape's top edge along.
    draw_rounded_rectangle(mask, Corners{-10, 4, 100, 100}, 0, p);
    EXPECT_EQ(mask.at(0, 3), 7);
    EXPECT_EQ(mask.at(0, 4), 200);
    EXPECT_EQ(mask.at(7, 7), 200);
    // With inclusive corners, a right edge one below the left means a width of zero.
    draw_rounded_rectangle(mask, Corners{5, 5, 4, 4}, 0, p);  // empty box: nothing
}

TEST(Ellipse, FilledAndOutlined) {
    Image image(21, 11);
    draw_ellipse(image, Corners{0, 0, 20, 10}, paint(kFill, kLine, 2));
    EXPECT_EQ(image.at(10, 5), kFill);
    EXPECT_EQ(image.at(0, 5), kLine);
    EXPECT_EQ(image.at(1, 5), kLine);
    EXPECT_EQ(image.at(10, 0), kLine);
    EXPECT_EQ(image.at(0, 0).a, 0);
    EXPECT_EQ(image.at(20, 10).a, 0);
    Image ring(21, 21);
    draw_ellipse(ring, Corners{0, 0, 20, 20}, paint(std::nullopt, kLine, 3));
    EXPECT_EQ(ring.at(10, 10).a, 0);  // outline only: the inside is untouched
    EXPECT_EQ(ring.at(10, 1), kLine);
}

TEST(Line, HasTheGivenWidthAndFlatEnds) {
    Image image(20, 20);
    // Width 3 centred on row 10 covers rows 9 to 11, and both end columns, 2 and 17, are included.
    draw_line(image, Point{2, 10}, Point{17, 10}, 3, kLine);
    EXPECT_EQ(image.at(2, 10), kLine);
    EXPECT_EQ(image.at(17, 9), kLine);
    EXPECT_EQ(image.at(10, 11), kLine);
    EXPECT_EQ(image.at(10, 12).a, 0);
    EXPECT_EQ(image.at(1, 10).a, 0);  // flat end
    EXPECT_EQ(image.at(18, 10).a, 0);
}

TEST(Polyline, JointsAreRoundedButEndsAreNot) {
    Image image(30, 30);
    // The joint gets a disc of radius 3, half the width, around (15, 20). The corner pixel probed
    // first is about 2.8 away and therefore filled.
    draw_polyline(image, {{5, 20}, {15, 20}, {15, 5}}, 6, kLine);
    EXPECT_EQ(image.at(17, 22), kLine);  // the outer corner of the joint: inside the disc
    EXPECT_EQ(image.at(18, 23).a, 0);    // beyond the disc (distance 4.2 > 3)
    EXPECT_EQ(image.at(4, 20).a, 0);     // flat start
    EXPECT_EQ(image.at(15, 4).a, 0);     // flat end
    Image plain(30, 30);
    // The same two segments drawn separately: the first stops at column 15 and the second at row
    // 20, so neither reaches (17, 22).
    draw_line(plain, {5, 20}, {15, 20}, 6, kLine);
    draw_line(plain, {15, 20}, {15, 5}, 6, kLine);
    EXPECT_EQ(plain.at(17, 22).a, 0);    // without the joint the corner is notched
}

}  // namespace
}  // namespace tessiva
