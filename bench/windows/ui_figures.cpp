// Figures for the start-up, re-render and hover costs and for the pictures
// behind them, printed, never asserted (timing is not a test's business).
// A program of its own, not a test; run it under Wine:
//   scripts/wine-exec build/windows/bench/ui_figures.exe
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "editor_fixture.h"
#include "imaging/raster/png.h"
#include "ui/views/rows.h"
#include "core/settings/settings_document.h"
#include "imaging/pictures/preset_preview.h"
#include "imaging/pictures/app_icon.h"
#include "imaging/pictures/rounded_surface.h"
#include "imaging/pictures/highlight_frame.h"
#include "win/desktop/highlight.h"
#include "ui/controls/window_list.h"
#include "ui/views/rules_view.h"
#include "win/desktop/windows_native.h"
#include "win/helper_process.h"
#include "win/input/gesture_ports.h"
#include "imaging/raster/layered_bgra.h"
#include "shell/gestures/zone_overlay.h"

namespace tessiva::testing {
namespace {

// Reads the clock anew at each call, so two calls with the same start give running totals rather
// than separate parts. The result keeps its fraction of a millisecond.
double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each round builds a whole new fixture, so the start-up is measured three times. The re-render,
// the pump after it and the hover are timed one after another on that same app, and their order
// matters: the pump has to empty what the render queued before the hover is timed.
TEST(Figures, StartupRerenderAndHover) {
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        AppFixture f("figures");
        // The constant has to follow the length of the fixture's own pump. A start that took 340
        // ms on the clock is printed as 240 ms.
        double startup = milliseconds_since(start) - 100;  // the fixture pumps for 100 ms
        ASSERT_NE(f.app->page(), nullptr);
        auto again = std::chrono::steady_clock::now();
        f.app->render();
        double rerender = milliseconds_since(again);
        auto painted = std::chrono::steady_clock::now();
        pump();
        double paint = milliseconds_since(painted);
        auto hover = std::chrono::steady_clock::now();
        // SendMessageW runs the window procedure before it returns, and UpdateWindow then has the
        // invalidated part painted at once instead of waiting for the message loop. The figure
        // therefore covers both the reaction and its drawing. Index 3 needs at least four preset
        // buttons on the home view.
        SendMessageW(f.home()->preset_buttons()[3]->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        UpdateWindow(f.home()->preset_buttons()[3]->hwnd());
        double hovered = milliseconds_since(hover);
        std::printf("figures: start-up to home view %.1f ms, re-render %.1f ms (then painting and retiring the old "
                    "page %.1f ms), hover %.2f ms\n",
                    startup, rerender, paint, hovered);
    }
}

TEST(Figures, SettingsViewRerender) {
    // The longest page: every section of the settings view, built again in place.
    AppFixture f("figures-settings");
    // The first build of the page and its painting are finished before any clock starts, so the
    // rounds below time only a render over a page that already stands.
    f.app->show_view("settings");
    pump();
    for (int round = 0; round < 5; ++round) {
        auto t = std::chrono::steady_clock::now();
        f.app->render();
        double rerender = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        pump();
        std::printf("figures: settings view re-render %.1f ms (%zu controls; then painting and retiring the old page "
                    "%.1f ms)\n",
                    rerender, f.app->page()->widgets().widgets().size(), milliseconds_since(t));
    }
    // As after a section's reset: values change, so a text, a check and a
    // slider are drawn again.
    for (int round = 0; round < 3; ++round) {
        // Rounds 0, 1 and 2 set the tolerance to 30, 10, 30 and the shortcuts to false, true,
        // false, so each round after the first differs from the one before in both values. Both
        // edits are made before the clock starts and are not part of the figure.
        edit_settings(f.app->shell(), [&](Json& d) { d["snap_tolerance"] = round % 2 ? 10 : 30; });
        edit_settings(f.app->shell(), [&](Json& d) { d["shortcuts"] = round % 2 == 1; });
        auto t = std::chrono::steady_clock::now();
        f.app->render();
        double rerender = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        pump();
        std::printf("figures: settings view re-render with changed values %.1f ms (then %.1f ms)\n", rerender,
                    milliseconds_since(t));
    }
    // Coming from another view the page is built whole.
    for (int round = 0; round < 3; ++round) {
        // Going home and pumping first takes the settings page away outside the timed part.
        // Without it the next show_view would find the settings view already current and would not
        // measure a build from another view.
        f.app->show_view("home");
        pump();
        auto t = std::chrono::steady_clock::now();
        f.app->show_view("settings");
        double built = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        pump();
        std::printf("figures: settings view built from the home view %.1f ms (then painting and retiring the old "
                    "page %.1f ms)\n",
                    built, milliseconds_since(t));
    }
}

TEST(Figures, ControlCosts) {
    // What one control of each kind costs to make, on a page that is shown.
    AppFixture f("figures-controls");
    f.app->show_view("settings");
    Container body = f.app->page()->body();
    // Runs make n times and prints the mean. Nothing is pumped between the calls, so painting that
    // waits for the message loop is not counted, and the controls made by earlier calls are still
    // on the page while later ones are added. The counts are lower for the combo box and the theme
    // picker, 5 instead of 20.
    auto time = [](const char* what, int n, const std::function<void()>& make) {
        auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) make();
        std::printf("figures: %s %.2f ms each\n", what, milliseconds_since(t) / n);
    };
    time("button", 20, [&] { f.app->_button(body, "Set HEX", nullptr); });
    time("entry", 20, [&] { f.app->_entry(body, "#ffb300", 10); });
    time("combo box", 5, [&] { f.app->_combobox(body, "Zone 1", {"Zone 1", "Zone 2"}, 10); });
    time("check box", 20, [&] { f.app->_check(body, "Add glow", false, nullptr); });
    time("label", 20, [&] { f.app->rows().label(body, "Outline colour", "label"); });
    time("slider", 20, [&] { f.app->_scale(body, 5, 0, 10, nullptr); });
    time("theme picker", 5, [&] { f.app->_theme_picker(body, {"light", "light-gray", "gray", "black"}, "#ffffff"); });
}

TEST(Figures, PictureCosts) {
    for (int round = 0; round < 2; ++round) {
        // The cache is new in each round, so a card kept from round 0 cannot answer for round 1.
        // The button differs from the card in size and radius and is a picture of its own.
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
        // The clock starts before defaults() is called, so the preview figure includes building
        // the default settings and looking up the layout in them, besides the drawing.
        t = std::chrono::steady_clock::now();
        Json d = defaults();
        preset_preview(620, 150, preview_display(), d["layouts"]["My workspace"], OverlayStyle{});
        double preview = milliseconds_since(t);
        std::printf("figures: card 672x300 %.1f ms, button %.1f ms, icon 36 %.1f ms, preview %.1f ms\n", card, button,
                    title_icon, preview);
    }
}

TEST(Figures, FixtureCost) {
    auto t = std::chrono::steady_clock::now();
    // Held by pointer so that its destruction can be timed apart from its construction. Unlike the
    // start-up figure, nothing is subtracted here: the fixture's own pumping is part of the time
    // shown.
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
    // Declared before the highlight, because the push callback keeps a reference to it and has to
    // be able to count for as long as the highlight lives.
    int pushes = 0;
    // The callback counts each push and passes it on unchanged to UpdateLayeredWindow, so the
    // timings below contain the real cost of the system call.
    Highlight highlight([&pushes](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                                  BLENDFUNCTION* blend, DWORD flags) -> BOOL {
        ++pushes;
        return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
    });
    HighlightStyle style;
    style.glow = true;
    // The first show makes the pictures. It is done and pumped before the timing, so the loops
    // measure following a window and not the first drawing.
    highlight.show(Rect{300, 200, 800, 600}, style, 1);
    pump();
    for (int round = 0; round < 3; ++round) {
        constexpr int ticks = 200;
        const int before = pushes;
        auto t = std::chrono::steady_clock::now();
        // Counting from 1 makes x run 310, 300, 310 and so on, so each tick differs from the last
        // position. The final tick, 200, is even and ends at 300, which is where the next loop
        // stands still. An odd number of ticks would turn the first still tick into a move.
        for (int i = 1; i <= ticks; ++i) highlight.show(Rect{300.0 + (i % 2) * 10, 200, 800, 600}, style, 1);
        const double moving = milliseconds_since(t) / ticks;
        t = std::chrono::steady_clock::now();
        for (int i = 0; i < ticks; ++i) highlight.show(Rect{300, 200, 800, 600}, style, 1);
        const double still = milliseconds_since(t) / ticks;
        // The push count is read after both loops but divided by the ticks of one. 1600 pushes
        // give 8.0 per tick, and pushes made while standing still would raise that number.
        std::printf("figures: highlight per tick moving %.3f ms (%.1f pushes), standing still %.4f ms\n", moving,
                    double(pushes - before) / ticks, still);
    }
    highlight.close();
    for (int scale = 1; scale <= 3; ++scale) {
        // All three sizes grow with the scale, and the margins are built from them. At scale 1,
        // thick is 20, spread 60 and radius 32, so pad is 20 + 120 + 2 = 142 and extent is 142 +
        // 32 + 120 + 2 = 296. At scale 3 they come to 422 and 880, about nine times the area.
        const int thick = 20 * scale, spread = 60 * scale, radius = 32 * scale;
        const int pad = thick + 2 * spread + 2, extent = pad + radius + 2 * spread + 2;
        auto t = std::chrono::steady_clock::now();
        highlight_template(extent, pad, thick, spread, radius, Rgb{255, 179, 0}, 100);
        std::printf("figures: highlight template at the maximum style, scale %d: %.1f ms\n", scale,
                    milliseconds_since(t));
    }
}

// The preset preview on a display the size of the screen: its first
// visible frame (the new zones' picture made and pushed) taken apart into
// this program's own work and the time inside UpdateLayeredWindow, each fade
// step the way this system takes it and the blend-only step Windows takes,
// beside one push of the display-sized pixels alone. Under Wine the push
// copies and blends every pixel on the processor; on Windows it hands the
// pixels to the compositor.
TEST(Figures, PresetPreviewFrames) {
    const double width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const DisplayRecord display{"\\\\.\\DISPLAY1", {0, 0, width, height}, {0, 0, width, height}, true, 1};
    // Cuts the display into equal full-height columns. The arithmetic stays in doubles, so nothing
    // is rounded here: a width of 1024 in 3 columns gives zones about 341.33 wide, starting at 0,
    // 341.33 and 682.67. Different column counts are how the test gets zones the overlay is not
    // yet holding a picture of.
    auto grid = [&](int columns) {
        std::vector<Rect> zones;
        for (int c = 0; c < columns; ++c) zones.push_back(Rect{c * width / columns, 0, width / columns, height});
        return zones;
    };
    // Sum of the time spent in the push callback. It keeps growing over all surfaces and calls
    // until first_frame sets it back to zero, so it means one frame only between that reset and
    // the copy into the Frame.
    double in_push = 0;
    bool leave_out_push = false;  // a stand-in takes the push: the frame without Wine's part
    const LayeredPush timed_push = [&](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                                       BLENDFUNCTION* blend, DWORD flags) -> BOOL {
        const auto t = std::chrono::steady_clock::now();
        // With leave_out_push set, the || stops before the system call and the result is TRUE, so
        // the surface carries on as if the push had worked while nothing reaches the screen.
        const BOOL pushed = leave_out_push || UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
        in_push += milliseconds_since(t);
        return pushed;
    };
    // The second pass forces the blend-only step. Where system_reblend() already answers
    // blend_only, both passes run the same way and their figures can be compared as repeats.
    for (Reblend reblend : {system_reblend(), Reblend::blend_only}) {
        for (int round = 0; round < 3; ++round) {
            LayeredOverlaySurface* base = nullptr;
            const OverlaySurfaceFactory surfaces = layered_overlay_surfaces(timed_push, reblend);
            // The factory is wrapped only to catch a pointer to the surface that carries the
            // zones. The surface itself is handed on to the overlay, so base is a borrowed pointer
            // and is used only while the overlay is open.
            ZoneOverlay overlay([&](const std::string& title) {
                auto surface = surfaces(title);
                if (title == ZONES_SURFACE_TITLE) base = dynamic_cast<LayeredOverlaySurface*>(surface.get());
                return surface;
            });
            // Fails when the overlay did not ask for the zones surface while it was being
            // constructed, or when that surface is of another type and the cast gave null.
            // first_frame reads through base without a further check.
            ASSERT_NE(base, nullptr);
            // The first frame of a preview: the overlay was shown with another
            // preset's zones before, so it holds their picture.
            struct Frame {
                // first is the whole time, picture the part up to the end of prepare, and push the
                // time inside the callback. With first 30, picture 12 and push 10, own() is 20,
                // and the report gives 20 - 12 = 8 as the showing. That split holds as long as
                // prepare itself does not push.
                double first = 0, picture = 0, push = 0;
                long long written = 0;
                double own() const { return first - push; }
            };
            // Hides the overlay and drains the messages before the clock starts, so neither
            // counts. A caller has to ask for another number of columns than the overlay held
            // last; with the same zones the picture might not need making and the frame would look
            // too cheap.
            auto first_frame = [&](int columns) {
                overlay.hide();
                pump();
                Frame frame;
                in_push = 0;
                // One clock serves both readings and is not restarted after prepare, so first
                // includes picture.
                const auto t = std::chrono::steady_clock::now();
                overlay.prepare(display, grid(columns), OverlayStyle{});  // a new preset's zones: the picture
                frame.picture = milliseconds_since(t);
                overlay.show(display, grid(columns), OverlayStyle{}, std::nullopt, 26);  // pushed and shown
                frame.first = milliseconds_since(t);
                frame.push = in_push;
                frame.written = base->pixels_written();
                return frame;
            };
            // Gives the overlay a two-column picture to replace. The rounds then ask for 3, 4 and
            // 5 columns, none of which matches it.
            overlay.show(display, grid(2), OverlayStyle{}, std::nullopt, 255);
            pump();
            auto t = std::chrono::steady_clock::now();
            // The runs are computed once more on their own and thrown away, only to learn their
            // share of the picture time.
            overlay_base_runs(display, grid(3 + round), OverlayStyle{}, 1);
            const double runs = milliseconds_since(t);
            const Frame frame = first_frame(3 + round);
            constexpr int steps = 20;
            t = std::chrono::steady_clock::now();
            // Opacity climbs from 37 at the first step to 26 + 11 * 20 = 246 at the last, so each
            // step differs from the one before, starts above the 26 of the first frame and stays
            // within a byte. The zones do not change, which leaves only the fade to be timed.
            for (int i = 1; i <= steps; ++i) overlay.show(display, grid(3 + round), OverlayStyle{}, std::nullopt, 26 + 11 * i);
            const double step = milliseconds_since(t) / steps;
            pump();
            leave_out_push = true;
            // Two columns again, since the overlay now holds 3 + round of them, so this frame has
            // to make a picture as well. The flag is cleared right after it, or the later figures
            // would contain no real push.
            const Frame without_push = first_frame(2);
            leave_out_push = false;
            // Half a minute without drags lets the image go; the next preview
            // makes the bitmap again.
            overlay.hide();
            // The image is let go while the overlay is hidden, so the next first_frame pays for a
            // new bitmap on top of the picture.
            overlay.release_base_image();
            const Frame fresh = first_frame(3 + round);
            pump();
            overlay.close();
            // One push of the same pixels alone: a surface moved.
            LayeredSurface surface("Tessiva zones", {}, reblend);
            surface.set_image(static_cast<int>(width), static_cast<int>(height), [&](std::uint8_t* bits) {
                write_premultiplied_bgra(overlay_base_runs(display, grid(3 + round), OverlayStyle{}, 1), bits);
            });
            // This show puts the window up and is not timed. The timed one below keeps size,
            // pixels and opacity and changes x from 0 to 1.
            surface.show(0, 0, 255);
            t = std::chrono::steady_clock::now();
            surface.show(1, 0, 255);
            const double push = milliseconds_since(t);
            // What a window sized to the zones could save when the rest is
            // transparent (no shade): the push of a quarter of the display.
            const int qw = static_cast<int>(width) / 2, qh = static_cast<int>(height) / 2;
            surface.set_image(qw, qh, [&](std::uint8_t* bits) {
                write_premultiplied_bgra(overlay_base_runs(display_at({0, 0, double(qw), double(qh)}), {}, {}, 1), bits);
            });
            surface.show(0, 0, 255);
            t = std::chrono::steady_clock::now();
            surface.show(1, 0, 255);
            const double quarter_push = milliseconds_since(t);
            surface.close();
            // The name given to the push follows what system_reblend() says about this system,
            // whereas the words after the fade step follow the mode of the current pass. The share
            // of pixels is written / (width * height): 518400 of 1920 x 1080 prints as 25.0%.
            std::printf("figures: preset preview on %.0f x %.0f: first frame %.1f ms = own work %.1f ms (the picture "
                        "%.1f ms: runs %.1f ms, %.1f%% of the pixels written; showing %.1f ms) + %s %.1f ms; "
                        "with the push left out %.1f ms; after the image was let go %.1f ms (own work %.1f ms, push "
                        "%.1f ms); fade step %.2f ms (%s); one full push alone %.1f ms, of a quarter of the display "
                        "%.1f ms\n",
                        width, height, frame.first, frame.own(), frame.picture, runs,
                        100.0 * double(frame.written) / (width * height), frame.own() - frame.picture,
                        system_reblend() == Reblend::with_pixels ? "Wine's push" : "the push", frame.push,
                        without_push.first, fresh.first, fresh.own(), fresh.push, step,
                        reblend == Reblend::blend_only ? "blend only" : "pixels again", push, quarter_push);
        }
    }
}

// Moving another program's window as the program does (the question and the
// move each on a thread of their own, waited for) against SetWindowPos called
// directly; the price of never being held by a window that stalls.
TEST(Figures, PlacingAnotherProgramsWindow) {
    test::HelperProcess helper({L"--window", test::window_spec(L"Placed")});
    HWND hwnd = helper.find(L"Placed");
    WindowsNative native;
    for (int round = 0; round < 3; ++round) {
        constexpr int moves = 100;
        auto t = std::chrono::steady_clock::now();
        // x alternates between 300 and 310, so each call asks for another place than the call
        // before. The loop ends at 310 and the direct one begins at 300, which keeps its first
        // call a real move too.
        for (int i = 0; i < moves; ++i) native.place(hwnd, Rect{300.0 + (i % 2) * 10, 200, 500, 400});
        const double placed = milliseconds_since(t) / moves;
        t = std::chrono::steady_clock::now();
        for (int i = 0; i < moves; ++i)
            SetWindowPos(hwnd, nullptr, 300 + (i % 2) * 10, 200, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        const double direct = milliseconds_since(t) / moves;
        t = std::chrono::steady_clock::now();
        // The question alone, without a move, so that its share of the placing can be seen. The
        // loop below sends the plain message for comparison.
        for (int i = 0; i < moves; ++i) native.not_responding(hwnd);
        const double asked = milliseconds_since(t) / moves;
        t = std::chrono::steady_clock::now();
        for (int i = 0; i < moves; ++i) {
            DWORD_PTR ignored = 0;
            // WM_NULL asks the window to do nothing, so the time is that of the round trip to the
            // other program's thread. The wait is capped at 100 ms, and SMTO_ABORTIFHUNG gives up
            // sooner on a window the system considers hung.
            SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &ignored);
        }
        const double asked_directly = milliseconds_since(t) / moves;
        std::printf("figures: placing another program's window %.3f ms (SetWindowPos alone %.3f ms); "
                    "the question %.3f ms (sent directly %.3f ms)\n",
                    placed, direct, asked, asked_directly);
    }
}

TEST(Figures, QuietRulesListRefreshWith100Windows) {
    std::vector<std::wstring> arguments;
    // Each window is shifted by 7 and 5 pixels from the one before, so no two share a position:
    // window 0 is at 20, 30 and window 99 at 713, 525.
    for (int i = 0; i < 100; ++i) {
        arguments.push_back(L"--window");
        arguments.push_back(test::window_spec(L"Figure window " + std::to_wstring(i),
                                              L"x=" + std::to_wstring(20 + 7 * i) + L";y=" + std::to_wstring(30 + 5 * i) +
                                                  L";w=400;h=300"));
    }
    test::HelperProcess helper(arguments, 100);
    AppFixture f("figures-rules", "", AppFixture::Mode::native);
    f.app->show_view("windows");
    pump(100);
    RulesView* view = f.app->current_view<RulesView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->window_list(), nullptr);
    // At least, not exactly: windows other than the helper's may be listed as well. The printed
    // count shows how many rows the figure stands for.
    ASSERT_GE(view->window_list()->count(), 100u);
    // Taken after the list is filled and compared at the end. The 600 refreshes must leave it
    // unchanged, because a list filled again would make the figure describe different work. The
    // check concerns this count, not a time.
    const int fills = view->window_list()->fills();
    for (int round = 0; round < 3; ++round) {
        constexpr int kRefreshes = 200;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRefreshes; ++i) view->refresh();
        const double each = milliseconds_since(start) / kRefreshes;
        std::printf("figures: quiet Windows & rules list refresh with %zu windows %.3f ms\n",
                    view->window_list()->count(), each);
    }
    EXPECT_EQ(view->window_list()->fills(), fills) << "the refreshes were not quiet";
}

// The display the figures run on: the X screen's size (the Xvfb of the run).
Rect screen_rect() { return {0, 0, double(GetSystemMetrics(SM_CXSCREEN)), double(GetSystemMetrics(SM_CYSCREEN))}; }

// Four equal quarters in fractions of the display, in the order top left, top right, bottom left,
// bottom right. The tests below rely on that order: zone 0 has a neighbour to the right of its
// right edge, and zone 1 is that neighbour.
Json four_zones(double margin, double gap) {
    return preset_json(Json::array({zone_json(0, 0, 0.5, 0.5), zone_json(0.5, 0, 0.5, 0.5), zone_json(0, 0.5, 0.5, 0.5),
                                    zone_json(0.5, 0.5, 0.5, 0.5)}),
                       margin, gap);
}

TEST(Figures, EditorOpeningAndDragStep) {
    const Rect screen = screen_rect();
    for (int round = 0; round < 5; ++round) {
        AppFixture app("figures-editor");
        RecordingEditorHost host;
        EditorRequest request;
        request.preset_name = "Work";
        request.layout = four_zones(5, 10);
        request.monitor = display_at(screen);
        request.owner = app.app->root();
        auto t = std::chrono::steady_clock::now();
        // The capture and the blends are run here on a bitmap of their own, before the editor
        // exists. Their figures show roughly what these steps contribute to the opening and are
        // not cut out of its measured time.
        const std::optional<DibSection> alone = capture_screen_bitmap(screen);
        const double capture = milliseconds_since(t);
        ASSERT_TRUE(alone);
        t = std::chrono::steady_clock::now();
        blend_shade_and_tint(alone->pixels(), alone->width(), alone->width(), alone->height(), Rgb{0, 0, 0}, 0.5,
                             Rgb{255, 255, 255}, 0.2);
        const double blends = milliseconds_since(t);
        t = std::chrono::steady_clock::now();
        auto editor = std::make_unique<Editor>(*app.app, host, request);
        const double built = milliseconds_since(t);
        // Paints at once instead of at the next pump. The clock is the one started before the
        // editor was built, so opening covers both and opening - built is the painting.
        UpdateWindow(editor->window());
        const double opening = milliseconds_since(t);
        std::printf("figures: of which a screenshot alone %.1f ms, both blends %.1f ms, building %.1f ms, painting "
                    "%.1f ms\n",
                    capture, blends, built, opening - built);
        // A drag of zone 1's right edge, one pointer move at a time, each
        // followed by the redraw it causes and the paint.
        const Rect r = editor->model().display_rects()[0];
        // The middle of the right edge of the first zone, in display pixels, is where the handle
        // is taken hold of.
        const int x0 = static_cast<int>(r.right()), y0 = static_cast<int>(r.y + r.h / 2);
        SendMessageW(editor->window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
        pump();
        const int moves = 60;
        t = std::chrono::steady_clock::now();
        double in_motion = 0, in_redraw = 0;
        for (int i = 1; i <= moves; ++i) {
            auto part = std::chrono::steady_clock::now();
            // Each move goes 3 pixels further left, 180 in all after 60 moves, so no two moves
            // share a point. The message is sent, not posted, so its handling is finished when the
            // clock is read.
            SendMessageW(editor->window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 - 3 * i, y0));
            in_motion += milliseconds_since(part);
            part = std::chrono::steady_clock::now();
            editor->redraw();
            in_redraw += milliseconds_since(part);
            UpdateWindow(editor->window());
        }
        const double step = milliseconds_since(t) / moves;
        // Painting is what remains of a step: if 60 moves take 600 ms, of which 60 are motion and
        // 300 redraw, the line shows 1, 5 and 10 - 6 = 4 ms.
        std::printf("figures: of a pointer move: motion %.2f ms, redraw %.2f ms, paint %.2f ms\n", in_motion / moves,
                    in_redraw / moves, step - (in_motion + in_redraw) / moves);
        // Released at the point of the last move, so that letting go does not drag the edge any
        // further.
        SendMessageW(editor->window(), WM_LBUTTONUP, 0, MAKELPARAM(x0 - 3 * moves, y0));
        std::printf("figures: editor on %.0f x %.0f: opening (screenshot, shade, tint, first draw and paint) %.1f ms, "
                    "one pointer move while dragging a handle incl. its redraw and paint %.2f ms\n",
                    screen.w, screen.h, opening, step);
        // The editor refers to the app and the host, so it is destroyed while both still live, and
        // the pump clears its leftover messages before the next round.
        editor.reset();
        pump();
    }
}

// Pictures of the editor to look at, written when TESSIVA_EDITOR_SHOTS names
// a folder: a selected zone with handles, a snap guide, both panels; a
// narrow display for the compact layout.
TEST(Figures, EditorLook) {
    char folder[MAX_PATH] = {};
    // A return of 0 means the variable is unset or empty, and the test is then skipped without
    // drawing anything.
    if (!GetEnvironmentVariableA("TESSIVA_EDITOR_SHOTS", folder, MAX_PATH)) GTEST_SKIP();
    const double scale = GetDpiForSystem() / 96.0;
    struct Shot {
        const char* name;
        Rect screen;
    };
    const Rect full = screen_rect();
    for (const Shot& shot : {Shot{"editor", full}, Shot{"editor-compact", {0, 0, 640, full.h}}}) {
        Json preset = four_zones(3, 10);
        // The zone now starts at 0.55 instead of 0.5, which leaves a twentieth of the width free
        // beside zone 0: 96 pixels of 1920, before margin and gap are counted.
        preset["zones"][1] = zone_json(0.55, 0, 0.45, 0.5);  // a gap to snap across
        EditorFixture f(shot.name, preset, display_at(shot.screen, scale));
        const Rect r = f.editor->model().display_rects()[0];
        const int x0 = static_cast<int>(r.right()), y0 = static_cast<int>(r.y + r.h / 2);
        const Rect next = f.editor->model().display_rects()[1];
        f.mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        // Stops 4 pixels short of the neighbour's left edge, near enough to bring out the snap.
        // The release below uses the same point.
        f.mouse(WM_MOUSEMOVE, static_cast<int>(next.x) - 4, y0, MK_LBUTTON);
        pump(100);
        f.mouse(WM_LBUTTONUP, static_cast<int>(next.x) - 4, y0);
        // Gives the editor time to finish drawing, since the picture is taken from the screen and
        // shows whatever stands there at that moment.
        pump(300);
        const ScreenPicture picture = capture_screen(shot.screen);
        const auto png = encode_png(to_image(picture));
        char dpi[16];
        // The dots per inch go into the name, so runs at different scales do not overwrite each
        // other: a scale of 1.5 writes editor-144dpi.png.
        std::snprintf(dpi, sizeof dpi, "-%.0fdpi", scale * 96);
        const std::string path = std::string(folder) + "\\" + shot.name + dpi + ".png";
        // Binary mode, because text mode on Windows would put a carriage return before each
        // newline byte and spoil the PNG. The folder must exist already; fopen does not create it.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr) << path;
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
        std::printf("figures: wrote %s\n", path.c_str());
    }
}

// How long a record waits before the gesture pump sees it: the timed pump
// (an 8 ms one-shot timer, which Windows runs at 10 ms or more, by default on
// its 15.6 ms tick) against the input thread's posted wake-up.
TEST(Figures, InputWakeUpAgainstTheTimedPump) {
    using clock = std::chrono::steady_clock;
    // Takes a copy to sort and returns the median and the worst value. With 40 samples the median
    // is element 20, the upper of the two middle ones. The list must not be empty.
    auto summary = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::make_pair(v[v.size() / 2], v.back());
    };
    std::vector<double> timer;
    WindowTimers timers;
    for (int i = 0; i < 40; ++i) {
        const auto start = clock::now();
        bool fired = false;
        // The callback sets a local by reference, so the loop below has to go on until it has
        // fired. Only then does the round end and the variable with it.
        timers.schedule(8, [&] { fired = true; });
        MSG msg;
        while (!fired && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        timer.push_back(milliseconds_since(start));
    }
    std::vector<double> woken;
    // The time of the latest post, kept as a plain tick count so that it fits an atomic shared by
    // the two threads.
    std::atomic<clock::rep> posted{0};
    std::atomic<int> taken{0};
    WakeWindow wake([&] {
        // Runs on the thread that dispatches the messages, so woken needs no lock. The sample is
        // stored before taken is raised, and the input thread waits for that rise before it
        // overwrites posted.
        woken.push_back(std::chrono::duration<double, std::milli>(clock::now().time_since_epoch() -
                                                                  clock::duration(posted.load()))
                            .count());
        ++taken;
    });
    // The window handle is copied on this thread before the new one starts, so the input thread
    // does not touch the WakeWindow object itself.
    std::thread input([&, window = wake.hwnd()] {
        for (int i = 0; i < 40; ++i) {
            // The pause lets the receiving thread go back to waiting in GetMessageW, so each
            // sample measures waking a thread that sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            posted = clock::now().time_since_epoch().count();
            PostMessageW(window, WakeWindow::WAKE, 0, 0);
            while (taken.load() <= i) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    MSG msg;
    while (taken.load() < 40 && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // Once taken reaches 40 the input thread's last wait ends too, so the join returns soon. It
    // comes before the results are read and before the variables the thread refers to go away.
    input.join();
    const auto [timer_median, timer_worst] = summary(timer);
    const auto [wake_median, wake_worst] = summary(woken);
    std::printf("figures: record waits for the 8 ms timed pump %.2f ms (worst %.2f), for the posted wake-up %.3f ms "
                "(worst %.3f)\n",
                timer_median, timer_worst, wake_median, wake_worst);
}


}  // namespace
}  // namespace tessiva::testing
