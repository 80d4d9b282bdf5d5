// The zone map's picture: the display on the parent's background, zone boxes
// in the overlay's outline colour, the chosen one lighter and outlined white.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/pictures/zone_map_picture.h"

namespace tessiva {
namespace {

const Rect kScreen{0, 0, 1920, 1080};
const Rgb kBackground{0xf4, 0xf1, 0xea};

// Two columns with a gap, as targets on the screen.
std::vector<Rect> columns() { return {{100, 60, 850, 940}, {970, 60, 850, 940}}; }

OverlayStyle style() {
    OverlayStyle s;
    s.border = {20, 160, 255};
    return s;
}

Rgba at(const Image& image, double x, double y) {
    return image.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool near(Rgba p, Rgb c, int tolerance = 6) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

TEST(ZoneMapPicture, ShowsTheDisplayOnTheBackgroundAndEachZoneBox) {
    auto map = zone_map_picture(400, 180, kScreen, columns(), std::nullopt, style(), kBackground);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->picture.width(), 400);
    EXPECT_EQ(map->picture.height(), 180);
    ASSERT_EQ(map->boxes.size(), 2u);
    // Outside the display: the parent's background; the display itself black.
    EXPECT_TRUE(near(at(map->picture, 2, 90), kBackground));
    auto frame = zone_map_frame(400, 180, kScreen);
    EXPECT_TRUE(near(at(map->picture, frame->ox + 3, 90), {0, 0, 0}));
    // Inside a zone: #242424; on its edge: the overlay's outline colour.
    const MapBox& first = map->boxes[0];
    EXPECT_TRUE(near(at(map->picture, first.centre_x(), first.centre_y() + 20), {0x24, 0x24, 0x24}));
    EXPECT_TRUE(near(at(map->picture, first.centre_x(), first.top + 0.2), {20, 160, 255}, 60));
    ASSERT_EQ(map->labels.size(), 2u);
    EXPECT_EQ(map->labels[1].number, 2);
    EXPECT_DOUBLE_EQ(map->labels[1].x, map->boxes[1].centre_x());
}

TEST(ZoneMapPicture, TheChosenZoneIsLighterWithAWhiteOutline) {
    auto map = zone_map_picture(400, 180, kScreen, columns(), 1, style(), kBackground);
    ASSERT_TRUE(map);
    const MapBox& chosen = map->boxes[1];
    EXPECT_TRUE(near(at(map->picture, chosen.centre_x(), chosen.centre_y() + 20), {0x55, 0x55, 0x55}));
    EXPECT_TRUE(near(at(map->picture, chosen.centre_x(), chosen.top + 0.4), {255, 255, 255}, 40));
    const MapBox& other = map->boxes[0];
    EXPECT_TRUE(near(at(map->picture, other.centre_x(), other.centre_y() + 20), {0x24, 0x24, 0x24}));
}

TEST(ZoneMapPicture, NothingOnACanvasBelowSixteenPixels) {
    EXPECT_FALSE(zone_map_picture(15, 180, kScreen, columns(), 0, style(), kBackground));
    EXPECT_TRUE(zone_map_picture(16, 16, kScreen, columns(), 0, style(), kBackground));
}

}  // namespace
}  // namespace tessiva
