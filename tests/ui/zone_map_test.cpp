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
    // The sizes fill the screen exactly: 950 + 20 + 950 = 1920 across and 530 + 20 + 530 = 1080
    // down. The order is row by row, so index 1 is the top right zone.
    return {{0, 0, 950, 530}, {970, 0, 950, 530}, {0, 550, 950, 530}, {970, 550, 950, 530}};
}

struct MapScene {
    explicit MapScene(const std::string& theme = "light", double scale = 1) : host(theme, scale) {
        ZoneMapSource source;
        // Reads the flag and the targets when it is called, not when the map is built, so a test
        // can change them afterwards and have the next draw see it.
        source.scene = [this] {
            if (fail) throw ValidationError("This layout leaves a window too small. Reduce margins/gaps or use fewer zones.");
            return ZoneMapScene{{0, 0, 1920, 1080}, targets, OverlayStyle{}};
        };
        // Closes the loop with the callback below: a pick is stored in the scene, and the map asks
        // for it here instead of being told the new selection.
        source.selected = [this] { return chosen; };
        source.on_select = [this](std::size_t zone) {
            picks.push_back(zone);
            chosen = zone;
        };
        map = std::make_unique<ZoneMap>(host.ui, host.window, host.ui.palette.CARD, 180, source,
                                        host.ui.focus_ring_style(8));
        // Placing gives the map its size, and pumping lets pending painting finish before a test
        // notes the draw count.
        map->place(0, 0, 400, 180);
        pump_messages();
    }
    // Takes client coordinates of the map; box positions are fractional and are cut to whole
    // pixels for the message.
    void click(double x, double y) {
        SendMessageW(map->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
        SendMessageW(map->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
    }
    void key(WPARAM vk) { SendMessageW(map->hwnd(), WM_KEYDOWN, vk, 0); }

    ControlHost host;
    std::vector<Rect> targets = quadrants();
    // Empty until the first pick, which is different from zone 0 being chosen.
    std::optional<std::size_t> chosen;
    std::vector<std::size_t> picks;
    bool fail = false;
    // Last on purpose: members are destroyed in reverse order, so the map goes before the host and
    // before the fields its callbacks use.
    std::unique_ptr<ZoneMap> map;
};

TEST(ZoneMap, DrawsWhenPlacedAndIsAFocusableTabStop) {
    MapScene s;
    EXPECT_GE(s.map->draws(), 1);
    EXPECT_EQ(s.map->boxes().size(), 4u);
    EXPECT_TRUE(GetWindowLongW(s.map->hwnd(), GWL_STYLE) & WS_TABSTOP);
    // Without this answer, dialog keyboard handling would use the arrow keys to move between
    // controls and the map would not get them.
    EXPECT_EQ(SendMessageW(s.map->hwnd(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST(ZoneMap, AClickFocusesAndChoosesTheFirstBoxUnderThePointer) {
    MapScene s;
    // Copied, because the click redraws the map and the box is needed again for the gap check
    // below.
    const MapBox second = s.map->boxes()[1];
    const int draws = s.map->draws();
    s.click(second.centre_x(), second.centre_y());
    EXPECT_EQ(GetFocus(), s.map->hwnd());
    ASSERT_EQ(s.picks, (std::vector<std::size_t>{1}));
    EXPECT_GT(s.map->draws(), draws) << "a choice redraws";
    // In the gap between the boxes nothing is chosen.
    const MapBox first = s.map->boxes()[0];
    // Halfway between the right edge of box 0 and the left edge of box 1, so inside neither; the
    // pick count stays at 1.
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
    // Right and Down both step forward, Left and Up both step back, modulo the four zones: from an
    // assumed 0 to 1, 2, 3, round to 0, back round to 3, then 2. Home adds no entry.
    EXPECT_EQ(s.picks, (std::vector<std::size_t>{1, 2, 3, 0, 3, 2}));
}

TEST(ZoneMap, RedrawsOnResizeButNotBelowSixteenPixels) {
    MapScene s;
    const int draws = s.map->draws();
    const double right = s.map->boxes()[1].right;
    s.map->place(0, 0, 600, 180);
    // Exactly one more, counted without pumping: the resize draws during the call, and only once.
    EXPECT_EQ(s.map->draws(), draws + 1);
    EXPECT_NE(s.map->boxes()[1].right, right);
    // 15 is one pixel under the limit. The size does change, so only the limit can explain that
    // the count stays the same.
    s.map->place(0, 0, 600, 15);
    EXPECT_EQ(s.map->draws(), draws + 1);
}

TEST(ZoneMap, AnErrorOfTheSceneReachesTheHost) {
    MapScene s;
    s.fail = true;
    // The scene was built without the failure; a new width forces a draw, which now throws. The
    // exception must end up in the host's error list and not escape from this call.
    s.map->place(0, 0, 500, 180);
    ASSERT_EQ(s.host.host.errors.size(), 1u);
    EXPECT_EQ(s.host.host.errors[0], "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.");
}

// The map takes the arrow keys, so it shows when it has them: a ring round
// the whole map in the text colour, clear of the display and its zones.
TEST(ZoneMap, AFocusRingInTheTextColourShowsOnlyWhileFocused) {
    struct Case {
        const char* theme;
        double scale;
    };
    for (const Case& c : {Case{"light", 1}, Case{"gray", 1.5}}) {
        SCOPED_TRACE(std::string(c.theme) + " at " + std::to_string(c.scale));
        MapScene s(c.theme, c.scale);
        HWND other = CreateWindowExW(0, L"BUTTON", L"other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 450, 10, 80, 30,
                                     s.host.window, nullptr, nullptr, nullptr);
        SetForegroundWindow(s.host.window);
        SetFocus(other);
        pump_messages();
        const COLORREF card = colorref(s.host.ui.palette.CARD), text = colorref(s.host.ui.palette.FG);
        const int thickness = s.host.ui.px(2);
        const MapBox zone = s.map->boxes()[0];
        // Taken before the map has the focus and compared again afterwards. Four pixels below the
        // top edge is inside the zone but away from its middle.
        const COLORREF zone_colour =
            client_pixel(s.map->hwnd(), static_cast<int>(zone.centre_x()), static_cast<int>(zone.top) + 4);
        // The map is placed at 400 by 180 whatever the scale, so 200 and 90 are the middles of its
        // edges and 399 is its last column. The top edge is sampled at both the outer and the
        // inner pixel of the ring.
        auto on_ring = [&] {
            return std::vector<COLORREF>{client_pixel(s.map->hwnd(), 200, 0), client_pixel(s.map->hwnd(), 200, thickness - 1),
                                         client_pixel(s.map->hwnd(), 0, 90), client_pixel(s.map->hwnd(), 399, 90)};
        };
        EXPECT_FALSE(s.map->focus_ring());
        EXPECT_EQ(pixels_near(on_ring(), card, 0), 4) << colours_text(on_ring());

        SetFocus(s.map->hwnd());
        pump_messages();
        ASSERT_TRUE(s.map->focus_ring());
        // The ring is compared with a tolerance of 60, whereas the bare card before and after must
        // match exactly, so even a faint remainder of the ring would fail.
        EXPECT_EQ(pixels_near(on_ring(), text, 60), 4) << colours_text(on_ring());
        EXPECT_LE(colour_distance(client_pixel(s.map->hwnd(), 0, 0), card), 60) << "round corners";
        EXPECT_EQ(client_pixel(s.map->hwnd(), static_cast<int>(zone.centre_x()), static_cast<int>(zone.top) + 4),
                  zone_colour)
            << "the zones look the same";

        SetFocus(other);
        pump_messages();
        EXPECT_FALSE(s.map->focus_ring());
        EXPECT_EQ(pixels_near(on_ring(), card, 0), 4) << colours_text(on_ring());
        DestroyWindow(other);
    }
}

}  // namespace
}  // namespace tessiva::testing
