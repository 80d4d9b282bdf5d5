// The zone map as a control: drawn once idle and on every resize, a click
// chooses the first zone box under the pointer, arrow keys wrap, errors of
// the scene reach the host.
#include <gtest/gtest.h>

#include <stdexcept>

#include "control_host.h"
#include "core/common/errors.h"
#include "ui/controls/zone_map.h"

namespace tessiva::testing {
namespace {

// Four quadrant targets with a gap of 20 on a 1920 x 1080 screen.
std::vector<Rect> quadrants() {
    return {{0, 0, 950, 530}, {970, 0, 950, 530}, {0, 550, 950, 530}, {970, 550, 950, 530}};
}

struct MapScene {
    MapScene() {
        ZoneMapSource source;
        source.scene = [this] {
            if (fail) throw ValidationError("This layout leaves a window too small. Reduce margins/gaps or use fewer zones.");
            return ZoneMapScene{{0, 0, 1920, 1080}, targets, OverlayStyle{}};
        };
        source.selected = [this] { return chosen; };
        source.on_select = [this](std::size_t zone) {
            picks.push_back(zone);
            chosen = zone;
        };
        map = std::make_unique<ZoneMap>(host.ui, host.window, host.ui.palette.CARD, 180, source);
        map->place(0, 0, 400, 180);
        pump_messages();
    }
    void click(double x, double y) {
        SendMessageW(map->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
        SendMessageW(map->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
    }
    void key(WPARAM vk) { SendMessageW(map->hwnd(), WM_KEYDOWN, vk, 0); }

    ControlHost host;
    std::vector<Rect> targets = quadrants();
    std::optional<std::size_t> chosen;
    std::vector<std::size_t> picks;
    bool fail = false;
    std::unique_ptr<ZoneMap> map;
};

TEST(ZoneMap, DrawsWhenPlacedAndIsAFocusableTabStop) {
    MapScene s;
    EXPECT_GE(s.map->draws(), 1);
    EXPECT_EQ(s.map->boxes().size(), 4u);
    EXPECT_TRUE(GetWindowLongW(s.map->hwnd(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessageW(s.map->hwnd(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST(ZoneMap, AClickFocusesAndChoosesTheFirstBoxUnderThePointer) {
    MapScene s;
    const MapBox second = s.map->boxes()[1];
    const int draws = s.map->draws();
    s.click(second.centre_x(), second.centre_y());
    EXPECT_EQ(GetFocus(), s.map->hwnd());
    ASSERT_EQ(s.picks, (std::vector<std::size_t>{1}));
    EXPECT_GT(s.map->draws(), draws) << "a choice redraws";
    // In the gap between the boxes nothing is chosen.
    const MapBox first = s.map->boxes()[0];
    s.click((first.right + second.left) / 2, first.centre_y());
    EXPECT_EQ(s.picks.size(), 1u);
}

TEST(ZoneMap, ArrowKeysWrapAtBothEnds) {
    MapScene s;
    s.key(VK_RIGHT);  // nothing chosen: counted from 0
    s.key(VK_DOWN);
    s.key(VK_RIGHT);
    s.key(VK_RIGHT);  // from the last zone to the first
    s.key(VK_LEFT);   // and back
    s.key(VK_UP);
    s.key(VK_HOME);   // not an arrow: nothing
    EXPECT_EQ(s.picks, (std::vector<std::size_t>{1, 2, 3, 0, 3, 2}));
}

TEST(ZoneMap, RedrawsOnResizeButNotBelowSixteenPixels) {
    MapScene s;
    const int draws = s.map->draws();
    const double right = s.map->boxes()[1].right;
    s.map->place(0, 0, 600, 180);
    EXPECT_EQ(s.map->draws(), draws + 1);
    EXPECT_NE(s.map->boxes()[1].right, right);
    s.map->place(0, 0, 600, 15);
    EXPECT_EQ(s.map->draws(), draws + 1);
}

TEST(ZoneMap, AnErrorOfTheSceneReachesTheHost) {
    MapScene s;
    s.fail = true;
    s.map->place(0, 0, 500, 180);
    ASSERT_EQ(s.host.host.errors.size(), 1u);
    EXPECT_EQ(s.host.host.errors[0], "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.");
}

}  // namespace
}  // namespace tessiva::testing
