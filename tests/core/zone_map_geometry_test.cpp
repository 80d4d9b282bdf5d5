// Where zones fall on the zone map, which zone a click hits and where the
// arrow keys go.
#include <gtest/gtest.h>

#include "core/layout/zone_map_geometry.h"

namespace tessiva {
namespace {

TEST(ZoneMapFrame, FitsTheScreenWithEightPixelsEachSideAndCentresIt) {
    // 1920 x 1080 on 400 x 180: the height limits, (180 - 16) / 1080.
    auto frame = zone_map_frame(400, 180, {0, 0, 1920, 1080});
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->scale, 164.0 / 1080);
    EXPECT_DOUBLE_EQ(frame->oy, 8);
    EXPECT_DOUBLE_EQ(frame->ox, (400 - 1920 * 164.0 / 1080) / 2);
    // A tall canvas: the width limits.
    frame = zone_map_frame(116, 400, {0, 0, 1000, 500});
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->scale, 0.1);
    EXPECT_DOUBLE_EQ(frame->ox, 8);
    EXPECT_DOUBLE_EQ(frame->oy, 175);
}

TEST(ZoneMapFrame, NothingBelowSixteenPixelsOrWithoutAScreen) {
    struct Case {
        int w, h;
        Rect screen;
        bool drawn;
    };
    const Case cases[] = {
        {16, 16, {0, 0, 1920, 1080}, true},  {15, 200, {0, 0, 1920, 1080}, false},
        {200, 15, {0, 0, 1920, 1080}, false}, {200, 100, {0, 0, 0, 1080}, false},
        {200, 100, {0, 0, 1920, -5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zone_map_frame(c.w, c.h, c.screen).has_value(), c.drawn) << c.w << " x " << c.h;
}

TEST(ZoneMapBoxes, AreTheTargetsRelativeToTheScreenScaledAndOffset) {
    const Rect screen{-1920, 100, 1920, 1080};  // a display left of and below the primary
    ZoneMapFrame frame{0.1, 10, 5};
    auto boxes = zone_map_boxes(frame, screen, {{-1900, 120, 900, 500}, {-980, 120, 900, 1000}});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (MapBox{12, 7, 102, 57}));
    EXPECT_DOUBLE_EQ(boxes[1].left, 10 + 94);
    EXPECT_DOUBLE_EQ(boxes[1].bottom, 5 + 102);
}

TEST(ZoneAt, TheFirstBoxContainingThePointEdgesIncluded) {
    // Two boxes that share the edge x = 50, and a third inside the second.
    const std::vector<MapBox> boxes{{0, 0, 50, 40}, {50, 0, 100, 40}, {60, 10, 70, 20}};
    struct Case {
        double x, y;
        std::optional<std::size_t> zone;
    };
    const Case cases[] = {
        {10, 10, 0},   {0, 0, 0},      {50, 20, 0},  // the shared edge belongs to the first box
        {50.5, 20, 1}, {100, 40, 1},  {65, 15, 1},  // inside the third, but the second comes first
        {100.01, 20, std::nullopt}, {20, -0.5, std::nullopt}, {20, 41, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(zone_at(boxes, c.x, c.y), c.zone) << c.x << ", " << c.y;
    EXPECT_EQ(zone_at({}, 0, 0), std::nullopt);
}

TEST(SteppedZone, ArrowKeysWrapBothWays) {
    struct Case {
        std::optional<std::size_t> chosen;
        int step;
        std::size_t count;
        std::optional<std::size_t> result;
    };
    const Case cases[] = {
        {0, +1, 4, 1}, {3, +1, 4, 0},  // last to first
        {0, -1, 4, 3},                 // first to last
        {2, -1, 4, 1},
        {std::nullopt, +1, 4, 1},      // nothing chosen counts from 0
        {std::nullopt, -1, 4, 3},
        {0, +1, 1, 0}, {0, -1, 1, 0},  // one zone stays chosen
        {7, +1, 4, 0},                 // a choice beyond a smaller preset
        {0, +1, 0, std::nullopt},      // no zones: nothing to choose
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepped_zone(c.chosen, c.step, c.count), c.result)
            << (c.chosen ? std::to_string(*c.chosen) : "none") << " " << c.step << " of " << c.count;
}

}  // namespace
}  // namespace tessiva
