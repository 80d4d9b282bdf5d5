// Which zone a keyboard move takes: reading order, next and previous with
// wrapping, the nearest zone of an unplaced window and the window's display.
#include <gtest/gtest.h>

#include "core/layout/zone_order.h"

namespace tessiva {
namespace {

using Order = std::vector<std::size_t>;

// A tall zone on the left, two stacked on the right: the column's upper
// zone shares the top row, the lower one starts the next.
const std::vector<Rect> kSideBySide{{960, 0, 960, 540}, {0, 0, 960, 1080}, {960, 540, 960, 540}};
// A 2 x 2 grid listed out of order, one top a pixel off (a hand-edited zone).
const std::vector<Rect> kGrid{{960, 541, 960, 539}, {0, 0, 960, 540}, {0, 540, 960, 540}, {960, 1, 960, 539}};

TEST(ReadingOrder, RowsFromTheTopEachFromTheLeft) {
    struct Case {
        const char* name;
        std::vector<Rect> zones;
        Order expected;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {{0, 0, 100, 100}}, {0}},
        {"three columns listed right to left", {{200, 0, 100, 50}, {100, 0, 100, 50}, {0, 0, 100, 50}}, {2, 1, 0}},
        {"two rows listed bottom first", {{0, 50, 100, 50}, {0, 0, 100, 50}}, {1, 0}},
        {"tall zone beside a stack", kSideBySide, {1, 0, 2}},
        {"grid with a top a pixel off", kGrid, {1, 3, 2, 0}},
        // Three pixels is another row: the upper zone comes first whatever its x.
        {"tops three pixels apart", {{0, 3, 100, 50}, {100, 0, 100, 50}}, {1, 0}},
        // Equal corners keep the preset's order.
        {"same corner", {{0, 0, 50, 50}, {0, 0, 80, 80}}, {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(reading_order(c.zones), c.expected) << c.name;
}

TEST(SteppedZone, NextAndPreviousFollowReadingOrderAndWrap) {
    struct Case {
        std::vector<Rect> zones;
        std::size_t current;
        ZoneStep step;
        std::size_t expected;
    };
    const Rect anywhere{0, 0, 10, 10};
    const Case cases[] = {
        {kSideBySide, 1, ZoneStep::next, 0},
        {kSideBySide, 0, ZoneStep::next, 2},
        {kSideBySide, 2, ZoneStep::next, 1},  // the last wraps to the first
        {kSideBySide, 1, ZoneStep::previous, 2},  // the first wraps to the last
        {kSideBySide, 2, ZoneStep::previous, 0},
        {kGrid, 3, ZoneStep::next, 2},  // end of the top row to the start of the next
        {kGrid, 2, ZoneStep::previous, 3},
        {kGrid, 0, ZoneStep::next, 1},
        {{{0, 0, 100, 100}}, 0, ZoneStep::next, 0},  // a single zone stays
        {{{0, 0, 100, 100}}, 0, ZoneStep::previous, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepped_zone(c.zones, c.current, anywhere, c.step), c.expected)
            << "from " << c.current << (c.step == ZoneStep::next ? " next" : " previous");
    }
}

TEST(SteppedZone, AnUnplacedWindowTakesTheZoneNearestItsCentreEitherWay) {
    struct Case {
        const char* name;
        Rect window;
        std::optional<std::size_t> current;
        std::size_t expected;
    };
    const Case cases[] = {
        {"centre inside the lower right zone", {1200, 700, 300, 200}, std::nullopt, 2},
        {"centre inside the tall zone", {100, 100, 300, 200}, std::nullopt, 1},
        // Centre (1000, 1200), below the display: the lower right zone's edge is nearest.
        {"centre below every zone", {900, 1100, 200, 200}, std::nullopt, 2},
        // Centre (960, 270) lies on the shared edge of both: reading order decides.
        {"centre on a shared edge", {860, 170, 200, 200}, std::nullopt, 1},
        {"a current zone out of range counts as none", {1200, 100, 100, 100}, 7, 0},
    };
    for (const Case& c : cases) {
        for (ZoneStep step : {ZoneStep::next, ZoneStep::previous})
            EXPECT_EQ(stepped_zone(kSideBySide, c.current, c.window, step), c.expected) << c.name;
        if (!c.current) {
            EXPECT_EQ(nearest_zone(kSideBySide, c.window), c.expected) << c.name;
        }
    }
    EXPECT_EQ(stepped_zone({}, std::nullopt, {0, 0, 1, 1}, ZoneStep::next), std::nullopt);
    EXPECT_EQ(nearest_zone({}, {0, 0, 1, 1}), std::nullopt);
}

TEST(DisplayOf, MostOfTheWindowElseTheNearestDisplay) {
    const DisplayRecord left{"L", {0, 0, 1920, 1040}, {0, 0, 1920, 1080}, true, 1};
    const DisplayRecord right{"R", {1920, 0, 1440, 860}, {1920, 0, 1440, 900}, false, 1.5};
    const std::vector<DisplayRecord> both{left, right};
    struct Case {
        const char* name;
        Rect window;
        const char* expected;
    };
    const Case cases[] = {
        {"inside the left", {100, 100, 800, 600}, "L"},
        {"inside the right", {2000, 100, 800, 600}, "R"},
        {"straddling, more on the right", {1800, 100, 800, 600}, "R"},
        {"straddling, more on the left", {1500, 100, 800, 600}, "L"},
        // Below the right display, where the left one reaches further down.
        {"off every display, nearest the right", {2500, 950, 200, 100}, "R"},
        {"off every display, nearest the left", {-500, 200, 200, 100}, "L"},
    };
    for (const Case& c : cases) {
        const auto found = display_of(c.window, both);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->id, c.expected) << c.name;
    }
    EXPECT_EQ(display_of({0, 0, 10, 10}, {}), std::nullopt);
}

}  // namespace
}  // namespace tessiva
