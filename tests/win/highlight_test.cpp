// The active-window highlight on real windows: eight click-through surfaces
// that follow a window of another process, checked by their rectangles and
// by what reaches the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/settings_test_access.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"
#include "win/desktop/desktop_adapter.h"
#include "win/desktop/highlight.h"
#include "imaging/pictures/highlight_frame.h"
#include "win/desktop/screen_capture.h"
#include "win/helper_process.h"

namespace tessiva {
namespace {

using test::HelperProcess;
using test::window_spec;

constexpr Rgb kAmber{255, 179, 0};  // the default highlight colour

Rect outer_of(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

Rgb pixel_at(int x, int y) {
    const ScreenPicture p = capture_screen(Rect{double(x), double(y), 1, 1});
    if (p.rgb.size() < 3) return {};
    return Rgb{p.rgb[0], p.rgb[1], p.rgb[2]};
}

Json enabled_style(bool glow = false) {
    Json style = defaults()["highlight"];
    style["enabled"] = true;
    style["glow"] = glow;
    return style;
}

void bring_forward(HWND hwnd) {
    SetForegroundWindow(hwnd);
    test::pump_until([hwnd] { return GetForegroundWindow() == hwnd; }, std::chrono::seconds(3));
}

TEST(Highlight, EightClickThroughToolWindowsThatNeverTakeFocus) {
    HelperProcess helper({L"--window", window_spec(L"Framed", L"x=200;y=150;w=400;h=300")});
    const HWND framed = helper.find(L"Framed");
    bring_forward(framed);
    const HWND foreground = GetForegroundWindow();
    Highlight highlight;
    const std::vector<HWND> windows = highlight.windows();
    ASSERT_EQ(windows.size(), 8u);
    for (HWND w : windows) {
        wchar_t title[64] = {};
        GetWindowTextW(w, title, 64);
        EXPECT_STREQ(title, L"Tessiva focus");
        EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE) & 0x080800A0, 0x080800A0);
        EXPECT_FALSE(IsWindowVisible(w));
    }
    highlight.show(outer_of(framed), HighlightStyle{}, 1);
    test::pump_for(std::chrono::milliseconds(200));
    for (HWND w : windows) {
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_TRUE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
    EXPECT_EQ(GetForegroundWindow(), foreground);
    // A press on the ring goes to the window underneath, not to the frame.
    const POINT on_ring{199, 300};
    const HWND hit = WindowFromPoint(on_ring);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), hit), 0);
    highlight.hide();
    for (HWND w : windows) EXPECT_FALSE(IsWindowVisible(w));
    highlight.close();
    for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
}

// The shell's decision on the real desktop, the frame on the real screen.
struct Rig {
    int pushes = 0;  // UpdateLayeredWindow calls
    WindowsDesktop desktop;
    Highlight highlight;
    Shell shell;
    explicit Rig(bool glow)
        : highlight([this](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                           BLENDFUNCTION* blend, DWORD flags) -> BOOL {
              ++pushes;
              return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
          }),
          shell(true, defaults(), desktop.monitors(), services()) {
        edit_settings(shell, [&](Json& d) { d["highlight"] = enabled_style(glow); });
    }
    ShellServices services() {
        ShellServices s;
        s.desktop = &desktop;
        s.highlight = &highlight;
        return s;
    }
};

TEST(Highlight, FollowsAWindowOfAnotherProcessThatMovesAndResizes) {
    HelperProcess helper({L"--window", window_spec(L"Followed", L"x=200;y=150;w=400;h=300")});
    const HWND followed = helper.find(L"Followed");
    bring_forward(followed);
    ASSERT_EQ(GetForegroundWindow(), followed);
    Rig rig(false);
    struct Step {
        const char* name;
        int x, y, w, h;
        int pushes;  // surfaces that pushed pixels for this step
    };
    const Step steps[] = {
        {"first", 200, 150, 400, 300, 8},
        {"unchanged", 200, 150, 400, 300, 0},
        {"moved", 260, 190, 400, 300, 8},
        {"resized", 260, 190, 520, 260, 7},  // the top-left corner stays
        {"moved and resized", 120, 320, 300, 200, 8},
    };
    for (const Step& s : steps) {
        SetWindowPos(followed, nullptr, s.x, s.y, s.w, s.h, SWP_NOZORDER | SWP_NOACTIVATE);
        test::pump_for(std::chrono::milliseconds(100));
        const Rect r = rig.desktop.rect(reinterpret_cast<WindowHandle>(followed), true);
        ASSERT_EQ(r, (Rect{double(s.x), double(s.y), double(s.w), double(s.h)})) << s.name;
        const int before = rig.pushes;
        rig.shell.update_highlight();
        EXPECT_EQ(rig.pushes - before, s.pushes) << s.name;
        test::pump_for(std::chrono::milliseconds(250));

        // Default style: pad 3, extent 13. The surfaces tile the frame
        // exactly, 3 pixels outside the window on every side.
        const std::vector<HWND> w = rig.highlight.windows();
        const Rect frame{r.x - 3, r.y - 3, r.w + 6, r.h + 6};
        EXPECT_EQ(outer_of(w[0]), (Rect{frame.x + 13, frame.y, frame.w - 26, 13})) << s.name << " top";
        EXPECT_EQ(outer_of(w[1]), (Rect{frame.x + 13, frame.bottom() - 13, frame.w - 26, 13})) << s.name;
        EXPECT_EQ(outer_of(w[2]), (Rect{frame.x, frame.y + 13, 13, frame.h - 26})) << s.name << " left";
        EXPECT_EQ(outer_of(w[3]), (Rect{frame.right() - 13, frame.y + 13, 13, frame.h - 26})) << s.name;
        EXPECT_EQ(outer_of(w[4]), (Rect{frame.x, frame.y, 13, 13})) << s.name << " top left";
        EXPECT_EQ(outer_of(w[7]), (Rect{frame.right() - 13, frame.bottom() - 13, 13, 13})) << s.name;

        // On the screen: the one-pixel ring just outside each edge, and
        // nothing one pixel further out.
        const int mid_x = s.x + s.w / 2, mid_y = s.y + s.h / 2;
        EXPECT_EQ(pixel_at(s.x - 1, mid_y), kAmber) << s.name << " left ring";
        EXPECT_EQ(pixel_at(s.x + s.w, mid_y), kAmber) << s.name << " right ring";
        EXPECT_EQ(pixel_at(mid_x, s.y - 1), kAmber) << s.name << " top ring";
        EXPECT_EQ(pixel_at(mid_x, s.y + s.h), kAmber) << s.name << " bottom ring";
        EXPECT_NE(pixel_at(s.x - 2, mid_y), kAmber) << s.name;
        EXPECT_NE(pixel_at(s.x + 1, mid_y), kAmber) << s.name;  // the window's own frame
        EXPECT_NE(pixel_at(mid_x, s.y + s.h + 1), kAmber) << s.name;
    }
}

// Along the middle of the left edge the screen shows the template's centre
// row laid over what was there: the ring, then the glow fading outwards.
// (Without a compositing manager Wine puts the premultiplied pixels on the
// screen as they are; over the bare black root window, away from where
// other tests open windows, that is the same blend.)
TEST(Highlight, TheScreenShowsTheTemplateOutsideTheWindow) {
    HelperProcess helper({L"--window", window_spec(L"Glowing", L"x=1300;y=600;w=400;h=300")});
    const HWND glowing = helper.find(L"Glowing");
    bring_forward(glowing);
    ASSERT_EQ(GetForegroundWindow(), glowing);
    ASSERT_EQ(outer_of(glowing), (Rect{1300, 600, 400, 300}));
    Rig rig(true);
    edit_settings(rig.shell, [&](Json& d) { d["highlight"]["thickness"] = 3; });
    const int pad = 3 + 2 * 12 + 2, extent = pad + 8 + 2 * 12 + 2, mid_y = 750;
    const Rect row{1300.0 - pad, double(mid_y), double(pad), 1};
    const ScreenPicture before = capture_screen(row);
    rig.shell.update_highlight();
    test::pump_for(std::chrono::milliseconds(250));
    const ScreenPicture after = capture_screen(row);
    ASSERT_EQ(after.width, pad);
    ASSERT_EQ(before.width, pad);
    const Image t = highlight_template(extent, pad, 3, 12, 8, kAmber, 65);
    int glow_pixels = 0;
    for (int i = 0; i < pad; ++i) {
        const int a = t.at(i, extent).a;
        if (a > 0 && a < 255) ++glow_pixels;
        const std::uint8_t amber[3] = {kAmber.r, kAmber.g, kAmber.b};
        for (int c = 0; c < 3; ++c) {
            const int expected = (amber[c] * a + before.rgb[3 * i + c] * (255 - a)) / 255;
            EXPECT_NEAR(after.rgb[3 * i + c], expected, 2) << "pixel " << pad - i << " out, channel " << c;
        }
    }
    EXPECT_EQ(t.at(pad - 1, extent).a, 255);  // the ring sits just outside the window
    EXPECT_GT(glow_pixels, 6);
}

TEST(Highlight, HiddenForAMaximisedForegroundWindow) {
    HelperProcess helper({L"--window", window_spec(L"Large", L"x=200;y=150;w=400;h=300")});
    const HWND large = helper.find(L"Large");
    bring_forward(large);
    ASSERT_EQ(GetForegroundWindow(), large);
    Rig rig(false);
    rig.shell.update_highlight();
    for (HWND w : rig.highlight.windows()) EXPECT_TRUE(IsWindowVisible(w));
    ShowWindow(large, SW_MAXIMIZE);
    test::pump_until([large] { return IsZoomed(large) != FALSE; }, std::chrono::seconds(3));
    rig.shell.update_highlight();
    for (HWND w : rig.highlight.windows()) EXPECT_FALSE(IsWindowVisible(w));
}

}  // namespace
}  // namespace tessiva
