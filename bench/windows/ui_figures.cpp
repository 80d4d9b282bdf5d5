// Figures for the start-up, re-render and hover costs and for the pictures
// behind them, printed, never asserted (timing is not a test's business).
// A program of its own, not a test; run it under Wine:
//   scripts/wine-exec build/windows/bench/ui_figures.exe
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "imaging/pictures/preset_preview.h"
#include "imaging/pictures/app_icon.h"
#include "imaging/pictures/rounded_surface.h"
#include "imaging/pictures/highlight_frame.h"
#include "win/desktop/highlight.h"

namespace tessiva::testing {
namespace {

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(Figures, StartupRerenderAndHover) {
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        AppFixture f("figures");
        double startup = milliseconds_since(start) - 100;  // the fixture pumps for 100 ms
        ASSERT_NE(f.app->page(), nullptr);
        auto again = std::chrono::steady_clock::now();
        f.app->render();
        double rerender = milliseconds_since(again);
        auto painted = std::chrono::steady_clock::now();
        pump();
        double paint = milliseconds_since(painted);
        auto hover = std::chrono::steady_clock::now();
        SendMessageW(f.home()->preset_buttons()[3]->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        UpdateWindow(f.home()->preset_buttons()[3]->hwnd());
        double hovered = milliseconds_since(hover);
        std::printf("figures: start-up to home view %.1f ms, re-render %.1f ms (then painting and retiring the old "
                    "page %.1f ms), hover %.2f ms\n",
                    startup, rerender, paint, hovered);
    }
}

TEST(Figures, PictureCosts) {
    for (int round = 0; round < 2; ++round) {
        SurfaceCache cache;
        auto t = std::chrono::steady_clock::now();
        rounded_surface(cache, 672, 300, 16, Rgb{255, 255, 255}, Rgb{0, 0, 0}, Rgb{100, 100, 100});
        double card = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        rounded_surface(cache, 70, 36, 10, Rgb{255, 255, 255}, Rgb{0, 0, 0}, Rgb{100, 100, 100});
        double button = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        icon(36);
        double title_icon = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        Json d = defaults();
        preset_preview(620, 150, preview_display(), d["layouts"]["My workspace"], overlay_style_from_json(d["overlay"]));
        double preview = milliseconds_since(t);
        std::printf("figures: card 672x300 %.1f ms, button %.1f ms, icon 36 %.1f ms, preview %.1f ms\n", card, button,
                    title_icon, preview);
    }
}

TEST(Figures, FixtureCost) {
    auto t = std::chrono::steady_clock::now();
    auto f = std::make_unique<AppFixture>("fixture-cost");
    double made = milliseconds_since(t);
    t = std::chrono::steady_clock::now();
    f.reset();
    std::printf("figures: fixture made in %.1f ms, gone in %.1f ms\n", made, milliseconds_since(t));
}

// The highlight following a moving window: per tick eight surface moves with
// the pixels already made; and the template at the settings' maximum, the
// stall when the style or the scale changes.
TEST(Figures, HighlightFollowingAWindow) {
    int pushes = 0;
    Highlight highlight([&pushes](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                                  BLENDFUNCTION* blend, DWORD flags) -> BOOL {
        ++pushes;
        return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
    });
    Json style = defaults()["highlight"];
    style["glow"] = true;
    highlight.show(Rect{300, 200, 800, 600}, style, 1);
    pump();
    for (int round = 0; round < 3; ++round) {
        constexpr int ticks = 200;
        const int before = pushes;
        auto t = std::chrono::steady_clock::now();
        for (int i = 1; i <= ticks; ++i) highlight.show(Rect{300.0 + (i % 2) * 10, 200, 800, 600}, style, 1);
        const double moving = milliseconds_since(t) / ticks;
        t = std::chrono::steady_clock::now();
        for (int i = 0; i < ticks; ++i) highlight.show(Rect{300, 200, 800, 600}, style, 1);
        const double still = milliseconds_since(t) / ticks;
        std::printf("figures: highlight per tick moving %.3f ms (%.1f pushes), standing still %.4f ms\n", moving,
                    double(pushes - before) / ticks, still);
    }
    highlight.close();
    for (int scale = 1; scale <= 3; ++scale) {
        const int thick = 20 * scale, spread = 60 * scale, radius = 32 * scale;
        const int pad = thick + 2 * spread + 2, extent = pad + radius + 2 * spread + 2;
        auto t = std::chrono::steady_clock::now();
        highlight_template(extent, pad, thick, spread, radius, Rgb{255, 179, 0}, 100);
        std::printf("figures: highlight template at the maximum style, scale %d: %.1f ms\n", scale,
                    milliseconds_since(t));
    }
}

}  // namespace
}  // namespace tessiva::testing
