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

}  // namespace
}  // namespace tessiva::testing
