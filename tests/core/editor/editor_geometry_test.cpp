/*
 * Checks the geometry behind the zone editor with tables of cases: which handle lies under a
 * point, how a drag moves or resizes a zone, how grabbed edges snap to lines, whether zones
 * overlap and where a panel fits on the display. Zones are fractions of a workspace that runs from
 * 0 to 1 on both axes, while the hit test and the panel use larger units. Results of sums are
 * compared with a tiny margin; where a value must not change at all, the comparison is exact.
 */
#include "core/editor/editor_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessiva::editor_geometry {
namespace {

// Turns a handle into text so that a mismatch prints both names, and a missing handle can be
// compared like any other.
std::string describe(std::optional<std::string_view> handle) {
    return handle ? std::string(*handle) : std::string("(absent)");
}

// Results computed through sums and differences may be off by an ulp.
void expect_near(const Rect& actual, const Rect& expected) {
    // Doubles near 1 are about 2e-16 apart, so this margin covers thousands of such steps and is
    // still far below any difference the cases are about.
    constexpr double eps = 1e-12;
    EXPECT_NEAR(actual.x, expected.x, eps) << actual;
    EXPECT_NEAR(actual.y, expected.y, eps) << actual;
    EXPECT_NEAR(actual.w, expected.w, eps) << actual;
    EXPECT_NEAR(actual.h, expected.h, eps) << actual;
}

void expect_near(std::optional<double> actual, std::optional<double> expected, const char* what) {
    // Both must be present or both absent. ASSERT leaves this helper on a mismatch, so the
    // dereference below is not reached with an empty value; the calling test goes on.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-12) << what;
    }
}

TEST(EditorGeometryHitHandle, FindsTheHandleUnderThePoint) {
    struct Case {
        Rect rect;
        double x, y, tolerance;
        std::optional<std::string_view> expected;
    };
    // With tolerance 7 an edge reaches 7 units both inwards and outwards. x 103 is 3 past the
    // right edge and gives "e", x 108 is 8 past it and gives nothing, and x 8 is 8 inside the left
    // edge and gives "move". A point near two adjoining edges gives their corner.
    const Rect square{0, 0, 100, 100};
    const Case cases[] = {
        {square, 3, 3, 7, "nw"},
        {square, 50, 3, 7, "n"},
        {square, 103, 50, 7, "e"},
        {square, 50, 50, 7, "move"},
        {square, 108, 50, 7, std::nullopt},
        {square, 97, 3, 7, "ne"},
        {square, 3, 97, 7, "sw"},
        {square, 106, 106, 7, "se"},
        {square, 50, 97, 7, "s"},
        {square, -7, 50, 7, "w"},      // the grown rectangle includes its border
        {square, 50, 107, 7, "s"},
        {square, 50, -7.5, 7, std::nullopt},
        {square, 120, 120, 7, std::nullopt},
        {square, 8, 50, 7, "move"},    // just beyond the left edge's reach
        // Both opposite edges are near: left and top win.
        {{0, 0, 10, 100}, 5, 50, 7, "w"},
        {{0, 0, 100, 10}, 50, 5, 7, "n"},
        {{0, 0, 10, 10}, 5, 5, 7, "nw"},
        {{0, 0, 10, 100}, 5, 97, 7, "sw"},
        // Away from the origin.
        {{200, 100, 300, 150}, 497, 248, 9, "se"},
        {{200, 100, 300, 150}, 350, 175, 9, "move"},
        {{200, 100, 300, 150}, 190, 175, 9, std::nullopt},
    };
    // For the rectangle away from the origin, the right edge is 200 + 300 = 500 and the bottom 100
    // + 150 = 250. The point 497, 248 is 3 and 2 units from them, hence "se"; x 190 is 10 left of
    // the zone, beyond the tolerance of 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect << " at (" << c.x << ", " << c.y << ") tolerance " << c.tolerance);
        EXPECT_EQ(describe(hit_handle(c.rect, c.x, c.y, c.tolerance)), describe(c.expected));
    }
}

// The constant lists the handles clockwise from the top-left corner, the
// order in which their positions go round the zone.
TEST(EditorGeometryHitHandle, HandlesGoClockwiseFromTheTopLeftCorner) {
    const Rect r{10, 20, 100, 60};
    // The corners and edge middles of r, which spans x 10 to 110 and y 20 to 80. Row i must belong
    // to HANDLES[i], so a change in the order of HANDLES needs the same change here.
    const double points[8][2] = {{10, 20}, {60, 20}, {110, 20}, {110, 50}, {110, 80}, {60, 80}, {10, 80}, {10, 50}};
    // Stops the test on another size, since the loop would otherwise read past the eight points.
    ASSERT_EQ(HANDLES.size(), 8u);
    for (std::size_t i = 0; i < HANDLES.size(); ++i) {
        SCOPED_TRACE(HANDLES[i]);
        EXPECT_EQ(describe(hit_handle(r, points[i][0], points[i][1], 7)), std::string(HANDLES[i]));
    }
}

TEST(EditorGeometryTransform, MovesAndResizesWithinTheWorkspace) {
    struct Case {
        const char* name;
        Rect rect;
        double dx, dy;
        std::string_view handle;
        MinimumSize minimum;
        Rect expected;
    };
    // Spans 0.2 to 0.5 on both axes. Moved right by 0.6 it would start at 0.8, but its width of
    // 0.3 allows at most 1 - 0.3 = 0.7. A move changes the position and keeps the size.
    const Rect z{0.2, 0.2, 0.3, 0.3};
    // With "w" dragged by 0.5 the left edge would pass the right one at 0.5. The right edge stays
    // put, so the left stops at 0.5 - 0.05 = 0.45.
    const MinimumSize fives{0.05, 0.05};
    const Case cases[] = {
        {"move right, stopped by the right edge", z, 0.6, 0, "move", {}, {0.7, 0.2, 0.3, 0.3}},
        {"move up-left, stopped by the corner", z, -0.5, -0.5, "move", {}, {0, 0, 0.3, 0.3}},
        {"move freely", z, 0.1, 0.05, "move", {}, {0.3, 0.25, 0.3, 0.3}},
        {"move down, stopped by the bottom", z, 0, 0.9, "move", {}, {0.2, 0.7, 0.3, 0.3}},
        {"w stops at the minimum width", z, 0.5, 0, "w", fives, {0.45, 0.2, 0.05, 0.3}},
        {"w stops at the left edge", z, -1, 0, "w", fives, {0, 0.2, 0.5, 0.3}},
        {"e stops at the right edge", z, 1, 0, "e", fives, {0.2, 0.2, 0.8, 0.3}},
        {"e stops at the minimum width", z, -1, 0, "e", fives, {0.2, 0.2, 0.05, 0.3}},
        {"e with the default minimum", z, -1, 0, "e", {}, {0.2, 0.2, 0.01, 0.3}},
        {"n ignores the horizontal displacement", z, 0.3, -0.1, "n", {}, {0.2, 0.1, 0.3, 0.4}},
        {"n stops at the minimum height", z, 0, 0.5, "n", fives, {0.2, 0.45, 0.3, 0.05}},
        {"s grows", z, 0.3, 0.05, "s", {}, {0.2, 0.2, 0.3, 0.35}},
        {"s stops at the bottom", z, 0, 2, "s", {}, {0.2, 0.2, 0.3, 0.8}},
        {"se grows both ways", z, 0.1, 0.1, "se", {}, {0.2, 0.2, 0.4, 0.4}},
        {"nw stops at the corner", z, -0.3, -0.3, "nw", {}, {0, 0, 0.5, 0.5}},
        {"ne widens and stops at the minimum height", z, 0.1, 0.5, "ne", {}, {0.2, 0.49, 0.4, 0.01}},
        {"sw", z, -0.1, -0.1, "sw", {}, {0.1, 0.2, 0.4, 0.2}},
        // An empty range keeps the lower bound, so the zone stays at 0.
        {"move of a zone wider than the workspace", {0.1, 0.1, 1.2, 0.3}, 0.1, 0, "move", {}, {0, 0.1, 1.2, 0.3}},
        {"minimum larger than the workspace", z, 0, 0, "e", {1.5, 1.5}, {0.2, 0.2, 0.8, 0.3}},
    };
    // An empty MinimumSize stands for 0.01. In the "ne" case the top stops at 0.5 - 0.01 = 0.49
    // while the right edge moves on to 0.6, so each axis is limited by itself. The workspace beats
    // the minimum: with a minimum of 1.5, the right edge still ends at 1 and the width is 0.8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_near(transform(c.rect, c.dx, c.dy, c.handle, c.minimum), c.expected);
    }
}

TEST(EditorGeometryTransform, DefaultsToMoving) {
    // Both calls do the same arithmetic, so they can be compared exactly.
    EXPECT_EQ(transform({0.2, 0.2, 0.3, 0.3}, 0.25, 0.125), transform({0.2, 0.2, 0.3, 0.3}, 0.25, 0.125, "move"));
    expect_near(transform({0.2, 0.2, 0.3, 0.3}, 0.25, 0.125), {0.45, 0.325, 0.3, 0.3});
}

// An edge that is not grabbed keeps its exact value: no rounding creeps in.
TEST(EditorGeometryTransform, UngrabbedAxisIsLeftExactlyAsItWas) {
    // Recomputing w as right edge minus left edge could change its last digit; with these values
    // such a detour may show.
    const Rect z{0.1, 0.3, 0.7, 0.2};
    for (std::string_view handle : {"n", "s"}) {
        // Even 2.0, twice the workspace's width, must have no effect on x and w when only the top
        // or bottom edge is held.
        for (double dx : {-0.4, 0.0, 0.33, 2.0}) {
            SCOPED_TRACE(::testing::Message() << handle << " dx " << dx);
            // The displacement of 0.05 really moves the grabbed edge, so the zone is not simply
            // handed back untouched.
            const Rect r = transform(z, dx, 0.05, handle);
            EXPECT_EQ(r.x, z.x);
            EXPECT_EQ(r.w, z.w);
        }
    }
    for (std::string_view handle : {"w", "e"}) {
        for (double dy : {-0.4, 0.0, 0.33, 2.0}) {
            SCOPED_TRACE(::testing::Message() << handle << " dy " << dy);
            const Rect r = transform(z, 0.05, dy, handle);
            EXPECT_EQ(r.y, z.y);
            EXPECT_EQ(r.h, z.h);
        }
    }
}

// Edges held back by the minimum or the workspace boundary leave the zone
// exactly as it was (a stalled Shift+arrow resize must not drift).
TEST(EditorGeometryTransform, StalledEdgesLeaveTheZoneExactlyAsItWas) {
    struct Case {
        const char* name;
        Rect rect;
        double dx, dy;
        std::string_view handle;
    };
    const Case cases[] = {
        {"e at the minimum width", {0.2, 0.2, 0.0625, 0.3}, -0.001, 0, "e"},
        {"se at the right edge", {0.7, 0.2, 0.3, 0.3}, 0.001, 0, "se"},
        {"w at the left edge", {0, 0.1, 0.3, 0.3}, -0.001, 0, "w"},
        {"s at the bottom edge", {0.1, 0.7, 0.3, 0.3}, 0, 0.001, "s"},
        {"n at the minimum height", {0.125, 0.125, 0.25, 0.0625}, 0, 0.02, "n"},
        {"nw without displacement", {0.1, 0.1, 0.3, 0.3}, 0, 0, "nw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The minimum 0.0625 is 1/16 and exact in binary. In the "n" case the bottom is at 0.1875,
        // so the top may go no lower than 0.1875 - 0.0625 = 0.125, where it already stands. The
        // comparison is exact, unlike in the other table.
        EXPECT_EQ(transform(c.rect, c.dx, c.dy, c.handle, {0.0625, 0.0625}), c.rect);
    }
}

TEST(EditorGeometryMagnetic, SnapsGrabbedEdgesToTheNearestLine) {
    // A guide names the line on which a grabbed edge came to rest. It is empty on an axis where
    // nothing snapped, or where a limit kept the edge off its line.
    struct Case {
        const char* name;
        Rect proposed;
        std::vector<Rect> others;
        SnapTolerance tolerance;
        std::string_view handle;
        MinimumSize minimum;
        Rect expected;
        Guides guides;
    };
    // Binary fractions, so that equal distances are exactly equal.
    const Case cases[] = {
        {"move: left over right on a tie", {0.0625, 0.375, 0.875, 0.25}, {}, {0.1, 0.1}, "move", {},
         {0, 0.375, 0.875, 0.25}, {0.0, std::nullopt}},
        {"move: top over bottom on a tie", {0.375, 0.0625, 0.25, 0.875}, {}, {0.1, 0.1}, "move", {},
         {0.375, 0, 0.25, 0.875}, {std::nullopt, 0.0}},
        // The right edge's line 1.0 comes before the other zone's edge in the
        // candidate list; the left edge still wins because edges go first.
        {"move: edges before candidates on a tie", {0.3125, 0.375, 0.625, 0.25}, {{0, 0, 0.25, 1}}, {0.1, 0.1},
         "move", {}, {0.25, 0.375, 0.625, 0.25}, {0.25, std::nullopt}},
        {"move: both axes", {0.535, 0.03, 0.2, 0.3}, {{0, 0, 0.5, 1}, {0.75, 0, 0.25, 0.5}}, {0.04, 0.04}, "move",
         {}, {0.55, 0, 0.2, 0.3}, {0.75, 0.0}},
        {"move: nothing within the tolerance", {0.4, 0.4, 0.2, 0.2}, {{0, 0, 0.3, 0.3}}, {0.05, 0.05}, "move", {},
         {0.4, 0.4, 0.2, 0.2}, {}},
        {"e: right edge to another zone's left edge", {0.1, 0.1, 0.37, 0.3}, {{0.5, 0, 0.5, 1}}, {0.04, 0.04}, "e",
         {}, {0.1, 0.1, 0.4, 0.3}, {0.5, std::nullopt}},
        {"n: right edge near a line never snaps", {0.1, 0.3, 0.38, 0.4}, {{0.5, 0, 0.5, 0.25}}, {0.06, 0.06}, "n",
         {}, {0.1, 0.25, 0.38, 0.45}, {std::nullopt, 0.25}},
        {"s: left edge near a line never snaps", {0.01, 0.1, 0.3, 0.58}, {}, {0.04, 0.04}, "s", {},
         {0.01, 0.1, 0.3, 0.58}, {}},
        {"se: both grabbed edges", {0.1, 0.1, 0.37, 0.87}, {{0.5, 0, 0.5, 1}}, {0.04, 0.04}, "se", {},
         {0.1, 0.1, 0.4, 0.9}, {0.5, 1.0}},
        {"w: list order decides between equally close lines",
         {0.5, 0.25, 0.25, 0.5}, {{0.1875, 0, 0.25, 0.25}, {0.5625, 0.75, 0.25, 0.25}}, {0.1, 0.1}, "w", {},
         {0.4375, 0.25, 0.3125, 0.5}, {0.4375, std::nullopt}},
        {"w: the same lines in the other order",
         {0.5, 0.25, 0.25, 0.5}, {{0.5625, 0.75, 0.25, 0.25}, {0.1875, 0, 0.25, 0.25}}, {0.1, 0.1}, "w", {},
         {0.5625, 0.25, 0.1875, 0.5}, {0.5625, std::nullopt}},
        {"w: a distance equal to the tolerance snaps", {0.0625, 0.25, 0.25, 0.5}, {}, {0.0625, 0.0625}, "w", {},
         {0, 0.25, 0.3125, 0.5}, {0.0, std::nullopt}},
        {"w: just beyond the tolerance does not", {0.0625, 0.25, 0.25, 0.5}, {}, {0.0624, 0.0624}, "w", {},
         {0.0625, 0.25, 0.25, 0.5}, {}},
        // The minimum size stops the left edge short of the line.
        {"w: guide dropped when the minimum prevents alignment", {0.5, 0.2, 0.1, 0.3}, {{0.57, 0.6, 0.2, 0.1}},
         {0.1, 0.1}, "w", {0.05, 0.05}, {0.55, 0.2, 0.05, 0.3}, {}},
        // A zone reaching past the right edge snaps its left edge to 0.78,
        // but the clamp pulls it back to 0.7, off that line.
        {"move: guide dropped when clamping prevents alignment", {0.75, 0.2, 0.3, 0.3}, {{0.78, 0.6, 0.1, 0.1}},
         {0.04, 0.04}, "move", {}, {0.7, 0.2, 0.3, 0.3}, {}},
        {"negative tolerance is no tolerance", {0.01, 0.01, 0.3, 0.3}, {}, {-1, -1}, "move", {},
         {0.01, 0.01, 0.3, 0.3}, {}},
    };
    // In the two "w" cases about list order the left edge 0.5 is 0.0625 away from both 0.4375 and
    // 0.5625, so the zone listed first decides. Where the minimum prevents alignment, the edge
    // aims for 0.57, but the right edge at 0.6 and the minimum 0.05 stop it at 0.55, so no guide
    // may be shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Snapping comes before the limits are applied, which is why the guide must be judged
        // against the final zone.
        const Snapped s = magnetic(c.proposed, c.others, c.tolerance, c.handle, c.minimum);
        expect_near(s.zone, c.expected);
        expect_near(s.guides.vertical, c.guides.vertical, "vertical guide");
        expect_near(s.guides.horizontal, c.guides.horizontal, "horizontal guide");
    }
}

TEST(EditorGeometryMagnetic, ZeroToleranceReturnsTheProposedZoneUnchanged) {
    const std::vector<Rect> others{{0.5, 0, 0.5, 1}};
    const Rect proposed{0.0001, 0.0002, 0.4999, 0.9997};  // every edge a hair away from a line
    // Here x + w comes to about 0.5, where the other zone begins, and y is 0.0002 from the top.
    // With zero tolerance no handle may turn this closeness into a shift or a guide.
    for (std::string_view handle : {"move", "nw", "n", "ne", "e", "se", "s", "sw", "w"}) {
        SCOPED_TRACE(handle);
        const Snapped s = magnetic(proposed, others, {0, 0}, handle);
        EXPECT_EQ(s.zone, proposed);
        EXPECT_EQ(s.guides, Guides{});
    }
}

TEST(EditorGeometryMagnetic, DefaultsToMovingWithTheDefaultMinimum) {
    const std::vector<Rect> others{{0.5, 0, 0.5, 1}};
    // The right edge 0.18 + 0.3 = 0.48 is 0.02 from the line at 0.5, while the left edge is 0.18
    // from the border. The zone therefore shifts by 0.02 to 0.2. Top 0.4 and bottom 0.6 are near
    // no line.
    const Snapped s = magnetic({0.18, 0.4, 0.3, 0.2}, others, {0.05, 0.05});
    expect_near(s.zone, {0.2, 0.4, 0.3, 0.2});
    expect_near(s.guides.vertical, 0.5, "vertical guide");
    expect_near(s.guides.horizontal, std::nullopt, "horizontal guide");
}

TEST(EditorGeometryOverlaps, CountsOnlyRealIntersections) {
    struct Case {
        const char* name;
        Rect rect;
        std::vector<Rect> others;
        bool expected;
    };
    const Rect left{0, 0, 0.5, 1};
    // Zones overlap only if they do so on both axes, and by more than a rounding error: 1e-08
    // still counts as touching, 1e-06 as overlapping. The limit lies somewhere between, so
    // neighbours whose shared edge was computed in two ways are not reported.
    const Case cases[] = {
        {"shared edge", left, {{0.5, 0, 0.5, 1}}, false},
        {"overlap of 1e-08", left, {{0.5 - 1e-08, 0, 0.5, 1}}, false},
        {"overlap of 1e-06", left, {{0.5 - 1e-06, 0, 0.5, 1}}, true},
        {"overlap in x, shared edge in y", {0, 0, 0.6, 0.5}, {{0.4, 0.5, 0.6, 0.5}}, false},
        {"contained", left, {{0.1, 0.1, 0.2, 0.2}}, true},
        {"containing", {0.1, 0.1, 0.2, 0.2}, {left}, true},
        {"identical", left, {left}, true},
        {"apart", left, {{0.6, 0, 0.4, 1}}, false},
        {"second of several", left, {{0.5, 0, 0.5, 0.5}, {0.4, 0.5, 0.6, 0.5}}, true},
        {"no others", left, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlaps(c.rect, c.others), c.expected);
    }
}

TEST(EditorGeometryPanelPosition, KeepsThePanelOnTheDisplay) {
    struct Case {
        double x, y, width, height, screen_width, screen_height;
        PanelCorner expected;
    };
    // Each axis is held between 0 and the display's size less the panel's: at most 1920 - 400 =
    // 1520 across and 1000 - 120 = 880 down. So -50, 900 becomes 0, 880.
    const Case cases[] = {
        {-50, 900, 400, 120, 1920, 1000, {0, 880}},
        {760, 12, 400, 120, 1920, 1000, {760, 12}},
        {1800, 990, 400, 120, 1920, 1000, {1520, 880}},
        {1520, 880, 400, 120, 1920, 1000, {1520, 880}},
        // Larger than the display: that axis stands at 0.
        {300, -20, 2000, 1200, 1920, 1000, {0, 0}},
        {-300, 500, 2000, 120, 1920, 1000, {0, 500}},
        {200, 400, 400, 1001, 1920, 1000, {200, 0}},
        {-1, -1, 1920, 1000, 1920, 1000, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") " << c.width << " x " << c.height
                                          << " on " << c.screen_width << " x " << c.screen_height);
        const PanelCorner p = panel_position(c.x, c.y, c.width, c.height, c.screen_width, c.screen_height);
        // Whole numbers of this size are exact in a double, so no margin is needed.
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

}  // namespace
}  // namespace tessiva::editor_geometry
