// The themed window list as a real list box: keys, clicks, refills that
// keep the scroll position, the scrollbar only when rows overflow, and the
// inverted selected row.
#include <gtest/gtest.h>

#include "control_host.h"
#include "ui/controls/window_list.h"

namespace tessiva::testing {
namespace {

// Puts a list on a host window and exercises it with real window messages, then checks its state,
// its notifications and the pixels it painted. Two windows are involved: an outer one that paints
// the focus ring in its margin, and the list box inside it that holds the rows and takes the
// keyboard. The scene counts the notifications, so tests can tell a user's selection from one made
// by code. Messages sent directly take effect at once, but painting has to be pumped before a
// pixel is read.
struct ListScene {
    explicit ListScene(const std::string& theme = "light", double scale = 1) : host(theme, scale) {
        WindowListStyle style;
        style.background = host.ui.palette.CARD;
        style.foreground = host.ui.palette.FG;
        style.font = host.ui.font_spec("label");
        style.ring = host.ui.focus_ring_style(8);
        style.ring_gap = host.ui.px(2);
        // The callback captures the scene's address, so a scene has to stay where it was
        // constructed.
        list = std::make_unique<WindowList>(host.ui, host.window, style, [this] { ++changes; });
        list->place(10, 10, 400, list->natural(400).height);
    }
    // Ring thickness plus the gap inside it, each scaled on its own: 2 + 2 = 4 at scale 1, and 3 +
    // 3 = 6 at scale 1.5.
    int margin() const { return host.ui.px(2) + host.ui.px(2); }
    // Declared before the list so that it is constructed first and destroyed last; the list lives
    // in the host's window.
    ControlHost host;
    std::unique_ptr<WindowList> list;
    int changes = 0;
};

std::vector<std::string> rows(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("app.exe \xC2\xB7 Window " + std::to_string(i + 1));
    return out;
}

TEST(WindowList, IsAFocusableListBoxSevenRowsHigh) {
    ListScene s;
    wchar_t cls[32] = {};
    GetClassNameW(s.list->list_hwnd(), cls, 32);
    // The class name proves that a standard Windows list box is underneath, not a look-alike drawn
    // by the control.
    EXPECT_EQ(std::wstring(cls), L"ListBox");
    EXPECT_TRUE(GetWindowLongW(s.list->list_hwnd(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(s.list->list_hwnd(), GWL_STYLE) & WS_BORDER);
    // Seven rows and the margin that the focus ring takes above and below.
    EXPECT_EQ(s.list->natural(400).height, 7 * s.list->row_height() + 2 * s.margin());
    s.list->fill(rows(3), 1);
    EXPECT_EQ(s.list->texts(), rows(3));
    EXPECT_EQ(s.list->selected(), 1u);
    EXPECT_EQ(s.changes, 0) << "selecting from code does not notify";
}

TEST(WindowList, ArrowKeysAndClicksSelectAndNotify) {
    ListScene s;
    s.list->fill(rows(4), 0);
    SetFocus(s.list->list_hwnd());
    // Sent straight to the window instead of being queued, so the selection can be checked on the
    // next lines without pumping.
    SendMessageW(s.list->list_hwnd(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(s.list->list_hwnd(), WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(s.list->selected(), 1u);
    EXPECT_EQ(s.changes, 1);
    SendMessageW(s.list->list_hwnd(), WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(s.list->selected(), 3u);
    SendMessageW(s.list->list_hwnd(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(s.list->selected(), 0u);
    // One notification per key so far: Down, End and Home. The last two were sent without a
    // key-up, so the press alone must notify.
    EXPECT_EQ(s.changes, 3);
    // The middle of the third row, two full rows plus half a one, which is index 2 while the list
    // is scrolled to the top.
    const int y = s.list->row_height() * 2 + s.list->row_height() / 2;
    SendMessageW(s.list->list_hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, y));
    SendMessageW(s.list->list_hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(30, y));
    EXPECT_EQ(s.list->selected(), 2u);
    EXPECT_EQ(s.changes, 4);
}

TEST(WindowList, ARefillKeepsTheScrollPositionAndTheBarFollowsTheRows) {
    ListScene s;
    s.list->fill(rows(5), 0);
    EXPECT_FALSE(s.list->bar_shown());
    s.list->fill(rows(20), 0);
    EXPECT_TRUE(s.list->bar_shown());
    // With 20 rows and 7 visible, the top row can be at most 13, so 10 is reached exactly.
    s.list->scroll_to_row(10);
    EXPECT_EQ(s.list->top_row(), 10);
    auto texts = rows(20);
    texts[11] = "app.exe \xC2\xB7 Renamed";
    // Row 12 lies within the visible rows 10 to 16, so selecting it gives no reason to scroll; any
    // movement would come from the refill itself.
    s.list->fill(texts, 12);
    EXPECT_EQ(s.list->top_row(), 10);
    EXPECT_EQ(s.list->selected(), 12u);
    // A list that got shorter scrolls only as far as it must.
    s.list->fill(rows(3), 0);
    EXPECT_EQ(s.list->top_row(), 0);
    EXPECT_FALSE(s.list->bar_shown());
    // Scrolling never goes past the last page.
    s.list->fill(rows(9), 0);
    s.list->scroll_to_row(8);
    // 9 rows less the 7 visible ones leave 2 as the last possible top row, although row 8 was
    // asked for.
    EXPECT_EQ(s.list->top_row(), 2);
}

TEST(WindowList, TheSelectedRowIsInvertedWithoutAFocusRectangle) {
    ListScene s("black");
    s.list->fill(rows(3), 1);
    SetFocus(s.list->list_hwnd());
    pump_messages();
    const COLORREF card = colorref(s.host.ui.palette.CARD), text = colorref(s.host.ui.palette.FG);
    const int h = s.list->row_height();
    // Row 1 covers the heights h to 2h - 1, and a sample near the left edge hits background rather
    // than lettering. Inverted means that the text colour fills the row.
    EXPECT_EQ(client_pixel(s.list->list_hwnd(), 2, h + h / 2), text) << "selected row background";
    EXPECT_EQ(client_pixel(s.list->list_hwnd(), 2, h / 2), card) << "other row background";
    // The selected row's edge pixels carry no dotted focus rectangle.
    EXPECT_EQ(client_pixel(s.list->list_hwnd(), 0, h), text);
    EXPECT_EQ(client_pixel(s.list->list_hwnd(), 1, 2 * h - 1), text);
    // Three rows end at 3h while the list is seven rows high, so 5h falls in the empty part.
    EXPECT_EQ(client_pixel(s.list->list_hwnd(), 2, 5 * h), card) << "below the rows: the card";
}

// Arrows must not work blind: the list shows a ring in the text colour, in
// the margin round its rows, exactly while it has the keyboard focus.
TEST(WindowList, AFocusRingInTheTextColourShowsOnlyWhileFocused) {
    struct Case {
        const char* theme;
        double scale;
    };
    // The second case has a scale at which the 2 pixel ring becomes 3, so hard-coded pixel sizes
    // would fail.
    for (const Case& c : {Case{"light", 1}, Case{"gray", 1.5}}) {
        SCOPED_TRACE(std::string(c.theme) + " at " + std::to_string(c.scale));
        ListScene s(c.theme, c.scale);
        s.list->fill(rows(3), 0);
        // Somewhere else for the focus to go. It starts at x = 450, clear of the list, which ends
        // at 410.
        HWND other = CreateWindowExW(0, L"BUTTON", L"other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 450, 10, 80, 30,
                                     s.host.window, nullptr, nullptr, nullptr);
        SetForegroundWindow(s.host.window);
        SetFocus(other);
        pump_messages();
        const COLORREF card = colorref(s.host.ui.palette.CARD), text = colorref(s.host.ui.palette.FG);
        const int thickness = s.host.ui.px(2);
        EXPECT_EQ(thickness, c.scale == 1 ? 2 : 3);
        RECT client{};
        GetClientRect(s.list->hwnd(), &client);
        const int mid_x = client.right / 2, mid_y = client.bottom / 2;
        // Samples anew on each call: the outermost and innermost pixel of the top edge, then the
        // left and right edges at half height. All four have to match, hence the 4 in the checks
        // below.
        auto on_ring = [&] {
            return std::vector<COLORREF>{client_pixel(s.list->hwnd(), mid_x, 0),
                                         client_pixel(s.list->hwnd(), mid_x, thickness - 1),
                                         client_pixel(s.list->hwnd(), 0, mid_y),
                                         client_pixel(s.list->hwnd(), client.right - 1, mid_y)};
        };
        EXPECT_FALSE(s.list->focus_ring());
        EXPECT_EQ(pixels_near(on_ring(), card, 0), 4) << colours_text(on_ring()) << "no ring without the focus";

        SetFocus(s.list->list_hwnd());
        pump_messages();
        // Must hold before the ring's rectangle is read through the result below.
        ASSERT_TRUE(s.list->focus_ring());
        EXPECT_EQ(s.list->focus_ring()->right, client.right);
        EXPECT_EQ(s.list->focus_ring()->bottom, client.bottom);
        EXPECT_EQ(pixels_near(on_ring(), text, 60), 4) << colours_text(on_ring()) << "the ring on every side";
        // At scale 1 the ring covers pixels 0 and 1 and the rows start at 4, so pixel 3 is in the
        // gap; at 1.5 it is pixel 4, between the ring's 0 to 2 and the rows at 6.
        EXPECT_LE(colour_distance(client_pixel(s.list->hwnd(), mid_x, thickness + 1), card), 8) << "a gap before the rows";
        // Round corners: the corner pixel itself stays (nearly) the card.
        EXPECT_LE(colour_distance(client_pixel(s.list->hwnd(), 0, 0), card), 60);
        // The rows do not move when the focus comes.
        RECT rows_rect{};
        GetWindowRect(s.list->list_hwnd(), &rows_rect);
        // Treats the rectangle as its two corner points and turns screen coordinates into those of
        // the outer window, where the margin is measured.
        MapWindowPoints(HWND_DESKTOP, s.list->hwnd(), reinterpret_cast<POINT*>(&rows_rect), 2);
        EXPECT_EQ(rows_rect.left, s.margin());
        EXPECT_EQ(rows_rect.top, s.margin());

        SetFocus(other);
        pump_messages();
        EXPECT_FALSE(s.list->focus_ring());
        EXPECT_EQ(pixels_near(on_ring(), card, 0), 4) << colours_text(on_ring()) << "gone with the focus";
        DestroyWindow(other);
    }
}

}  // namespace
}  // namespace tessiva::testing
