// The gesture driver's Win32 ports: the overlay on real layered windows with
// UpdateLayeredWindow counted, the hit-test message, the pump timer and the
// driver wired to all of them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/common/errors.h"
#include "imaging/raster/layered_bgra.h"
#include "core/settings/settings_document.h"
#include "win/input/gesture_ports.h"
#include "win/helper_process.h"
#include "win/desktop/desktop_adapter.h"

namespace tessiva {
namespace {

using namespace std::chrono_literals;

// Runs the overlay, the hit test, the timers and the whole driver against real windows and checks
// what Windows ends up with. A push function of the test's own sits between the overlay's surfaces
// and UpdateLayeredWindow, so calls can be counted or their pixels read back while the real call
// still goes through. The overlay's windows are looked up by title once it is built, before the
// first show. The timer and driver tests pump this thread's messages so that scheduled work gets
// to run.
struct CountedPushes {
    std::map<HWND, int> calls;
    // The returned function holds this object's address, so the object must outlive the overlay.
    // The tests declare it first, and locals are destroyed in reverse order.
    LayeredPush wrapper() {
        return [this](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key, BLENDFUNCTION* blend,
                      DWORD flags) -> BOOL {
            // Counted before the call, so a push that Windows refuses counts too.
            ++calls[w];
            return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
        };
    }
    int total() const {
        int n = 0;
        for (const auto& c : calls) n += c.second;
        return n;
    }
};

// Looks only at the calling thread's own top-level windows, so a window of the same title in
// another process is not picked up. The title must match exactly; without a match the result is
// null.
HWND find_own_window(const wchar_t* title) {
    struct Search {
        const wchar_t* title;
        HWND found = nullptr;
    } search{title};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t text[64] = {};
            GetWindowTextW(hwnd, text, 64);
            // The enumeration goes on after a match, so of several windows with one title the last
            // one wins.
            if (wcscmp(text, s->title) == 0) s->found = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(ZoneOverlayOnWin32, PushesOnlyWhatChanged) {
    CountedPushes pushes;
    ZoneOverlay overlay(layered_overlay_surfaces(pushes.wrapper()));
    HWND zones = find_own_window(L"Tessiva zones");
    HWND target = find_own_window(L"Tessiva target");
    ASSERT_TRUE(zones && target);
    const DisplayRecord display{"\\\\.\\DISPLAY1", {0, 0, 800, 560}, {0, 0, 800, 600}, true, 1};
    // The first two zones are both 300 by 200, so hovering one after the other keeps the size of
    // the hover picture.
    const std::vector<Rect> rects{{20, 20, 300, 200}, {340, 20, 300, 200}, {20, 240, 620, 200}};
    OverlayStyle style;
    overlay.show(display, rects, style, 0);
    EXPECT_TRUE(IsWindowVisible(zones));
    EXPECT_TRUE(IsWindowVisible(target));
    EXPECT_EQ(pushes.calls[zones], 1);
    EXPECT_EQ(pushes.calls[target], 1);
    overlay.show(display, rects, style, 0);  // the pointer stays in its zone
    EXPECT_EQ(pushes.total(), 2);
    overlay.show(display, rects, style, 1);  // same size: the hover window moves
    EXPECT_EQ(pushes.calls[zones], 1);
    // The move goes through the push function as well: the target's count rises from 1 to 2 while
    // the zones window stays at 1.
    EXPECT_EQ(pushes.calls[target], 2);
    RECT r{};
    GetWindowRect(target, &r);
    EXPECT_EQ(r.left, 340);
    overlay.show(display, rects, style);
    EXPECT_FALSE(IsWindowVisible(target));
    EXPECT_TRUE(IsWindowVisible(zones));
    overlay.hide();
    EXPECT_FALSE(IsWindowVisible(zones));
    overlay.close();
    // IsWindowVisible is also false for a destroyed window, so it takes IsWindow to tell close
    // from hide.
    EXPECT_FALSE(IsWindow(zones));
    EXPECT_FALSE(IsWindow(target));
}

// A span on real layered windows: each zone and each piece of the union's
// frame a window of its own above the zones window, and a swing back to a
// span shown before pushes nothing.
TEST(ZoneOverlayOnWin32, ASpanShowsOnWindowsOfItsOwnAboveTheZones) {
    CountedPushes pushes;
    ZoneOverlay overlay(layered_overlay_surfaces(pushes.wrapper()));
    HWND zones = find_own_window(L"Tessiva zones");
    HWND target = find_own_window(L"Tessiva target");
    const DisplayRecord display{"\\\\.\\DISPLAY1", {0, 0, 800, 560}, {0, 0, 800, 600}, true, 1};
    // Three columns with gaps of 10 pixels: 20 + 240 = 260 up to 270, and 270 + 240 = 510 up to
    // 520.
    const std::vector<Rect> rects{{20, 20, 240, 500}, {270, 20, 240, 500}, {520, 20, 260, 500}};
    OverlayStyle style;
    // Begins with a single hovered zone, so that the target window is up and the spans after it
    // have to take it down.
    overlay.show(display, rects, style, 1);
    overlay.show(display, rects, style, std::vector<std::size_t>{0, 1});
    // The middle zone belongs to both spans and is counted once: the first span needs two zones
    // and a gap, this one adds the third zone and the second gap.
    overlay.show(display, rects, style, std::vector<std::size_t>{1, 2});
    EXPECT_FALSE(IsWindowVisible(target));
    ASSERT_EQ(overlay.span_surfaces(), 5u);  // three zones, two gaps
    HWND zone_3 = find_own_window(L"Tessiva span 4");  // the third zone lit, after zone 1, zone 2 and a gap
    ASSERT_TRUE(zone_3);
    EXPECT_TRUE(IsWindowVisible(zone_3));
    RECT r{};
    GetWindowRect(zone_3, &r);
    EXPECT_EQ(std::make_tuple(r.left, r.top, r.right, r.bottom), std::make_tuple(520L, 20L, 780L, 520L));
    bool above = false;
    // GW_HWNDNEXT steps down the z-order, so meeting the zones window on the way proves that the
    // span's window lies above it.
    for (HWND w = GetWindow(zone_3, GW_HWNDNEXT); w && !above; w = GetWindow(w, GW_HWNDNEXT)) above = w == zones;
    EXPECT_TRUE(above);
    const int before = pushes.total();
    for (int i = 0; i < 3; ++i) {
        overlay.show(display, rects, style, std::vector<std::size_t>{0, 1});
        overlay.show(display, rects, style, std::vector<std::size_t>{1, 2});
    }
    EXPECT_EQ(pushes.total(), before);
    EXPECT_TRUE(IsWindowVisible(zone_3));
    // Going back to the first two zones leaves the third one out, so its window has to hide.
    overlay.show(display, rects, style, std::vector<std::size_t>{0, 1});
    EXPECT_FALSE(IsWindowVisible(zone_3));
    overlay.close();
    EXPECT_FALSE(IsWindow(zone_3));
}

// The preset preview's fade on the display-sized surface: its pixels go to
// Windows once, every later step hands over the opacity alone.
TEST(ZoneOverlayOnWin32, AFadeHandsThePixelsOverOnce) {
    // One entry for each push, true when it carried a source DC. Without one, UpdateLayeredWindow
    // leaves the window's pixels as they are.
    std::map<HWND, std::vector<bool>> with_pixels;
    LayeredPush push = [&](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                           BLENDFUNCTION* blend, DWORD flags) -> BOOL {
        with_pixels[w].push_back(src != nullptr);
        return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
    };
    ZoneOverlay overlay(layered_overlay_surfaces(push, Reblend::blend_only));
    HWND zones = find_own_window(L"Tessiva zones");
    ASSERT_TRUE(zones);
    const DisplayRecord display{"\\\\.\\DISPLAY1", {0, 0, 800, 560}, {0, 0, 800, 600}, true, 1};
    const std::vector<Rect> rects{{20, 20, 300, 200}, {340, 20, 300, 200}};
    // Eight steps give seven pushes, because the second 255 in a row changes nothing. The first
    // step hands over the pixels although its opacity is 0; the six pushes after it carry none.
    for (double opacity : {0.0, 64.0, 191.0, 255.0, 255.0, 170.0, 85.0, 0.0})
        overlay.show(display, rects, OverlayStyle{}, std::nullopt, opacity);
    EXPECT_EQ(with_pixels[zones], (std::vector<bool>{true, false, false, false, false, false, false}));
    // A fade that ends at opacity 0 is not a hide: to Windows the window is still visible.
    EXPECT_TRUE(IsWindowVisible(zones));
    overlay.close();
}

// The pixels a push hands Windows: the source DC's bitmap, read back.
std::vector<std::uint8_t> pushed_pixels(HDC source, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the rows top first, the order of the pictures they are compared
    // with.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so this size is exact. The cast stands first so that
    // the whole product is computed in size_t.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height * 4);
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP));
    // GetDIBits returns 0 on failure. The empty result then differs from a real picture, where a
    // buffer of zeros might pass for a transparent one.
    if (!GetDIBits(source, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS)) bits.clear();
    return bits;
}

// Both surfaces take the overlay's pictures as runs and write them into
// their bitmaps: the pixels pushed are the pictures' premultiplied bytes.
TEST(ZoneOverlayOnWin32, PushesThePicturesPremultiplied) {
    std::map<HWND, std::vector<std::uint8_t>> pushed;
    LayeredPush push = [&](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                           BLENDFUNCTION* blend, DWORD flags) -> BOOL {
        // Read before the real call, from the very DC and size Windows is about to get. This
        // relies on each push here bringing both.
        pushed[w] = pushed_pixels(src, size->cx, size->cy);
        return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
    };
    ZoneOverlay overlay(layered_overlay_surfaces(push));
    HWND zones = find_own_window(L"Tessiva zones");
    HWND target = find_own_window(L"Tessiva target");
    ASSERT_TRUE(zones && target);
    // The last field is the 1.5 given to the picture functions below; with 1, a surface that
    // ignored it would pass as well.
    const DisplayRecord display{"\\\\.\\DISPLAY1", {0, 0, 1200, 860}, {0, 0, 1200, 900}, true, 1.5};
    const std::vector<Rect> rects{{20, 20, 560, 400}, {600, 20, 580, 400}, {20, 440, 1160, 400}};
    OverlayStyle style;
    style.shade_opacity = 63;
    overlay.show(display, rects, style, 1);
    // The expected bytes come from the same picture functions, so this tests the way into the
    // bitmap, with its premultiplying and byte order, and not the drawing.
    EXPECT_EQ(pushed[zones], premultiplied_bgra(overlay_base_image(display, rects, style, 1.5)));
    EXPECT_EQ(pushed[target], premultiplied_bgra(overlay_hover_image(rects[1], style, 1.5)));
    overlay.close();
}

// Preset after preset the bitmap is written over with only what changed:
// every first frame still pushes exactly the new picture, also after the
// pixels were let go and after a style that changes all of them.
TEST(ZoneOverlayOnWin32, EachPreviewPushesItsWholePictureThoughOnlyChangesAreWritten) {
    std::vector<std::uint8_t> pushed;
    // Null while the overlay is being built. The lambda captures by reference, so it sees the
    // handle assigned further down.
    HWND zones = nullptr;
    LayeredPush push = [&](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                           BLENDFUNCTION* blend, DWORD flags) -> BOOL {
        if (src && w == zones) pushed = pushed_pixels(src, size->cx, size->cy);
        return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
    };
    ZoneOverlay overlay(layered_overlay_surfaces(push, Reblend::with_pixels));
    zones = find_own_window(L"Tessiva zones");
    ASSERT_NE(zones, nullptr);
    const DisplayRecord display{"\\\\.\\DISPLAY1", {0, 0, 1200, 800}, {0, 0, 1200, 800}, true, 1};
    OverlayStyle odd;
    odd.shade_opacity = 80;
    odd.corner_radius = 25;
    struct Preview {
        const char* what;
        std::vector<Rect> zones;
        OverlayStyle style;
        bool let_go_before = false;
    };
    // The order of the rows matters, since each picture is written over the one before. From the
    // third row to the fourth the first zone grows by 20 and the second starts 20 later with its
    // right edge still at 1190, so little changes; the fifth row changes the style alone.
    const Preview previews[] = {
        {"two columns", {{0, 0, 600, 800}, {600, 0, 600, 800}}, {}},
        {"three columns", {{0, 0, 400, 800}, {400, 0, 400, 800}, {800, 0, 400, 800}}, {}},
        {"a grid with gaps", {{10, 10, 585, 385}, {605, 10, 585, 385}, {10, 405, 1180, 385}}, {}},
        {"one zone a little wider", {{10, 10, 605, 385}, {625, 10, 565, 385}, {10, 405, 1180, 385}}, {}},
        {"another style", {{10, 10, 605, 385}, {625, 10, 565, 385}, {10, 405, 1180, 385}}, odd},
        {"after the pixels were let go", {{0, 0, 600, 800}, {600, 0, 600, 800}}, odd, true},
        {"three columns again", {{0, 0, 400, 800}, {400, 0, 400, 800}, {800, 0, 400, 800}}, {}},
    };
    for (const Preview& p : previews) {
        // Hidden in between, so that each show is the first frame of a new preview.
        overlay.hide();
        if (p.let_go_before) ASSERT_TRUE(overlay.release_base_image()) << p.what;
        // Cleared so that a show that pushes no pixels fails, instead of passing on the picture
        // before.
        pushed.clear();
        // The 26 is the opacity. The expected picture knows nothing of it, so it must travel in
        // the blend and leave the pixels alone.
        overlay.show(display, p.zones, p.style, std::nullopt, 26);
        EXPECT_EQ(pushed, premultiplied_bgra(overlay_base_image(display, p.zones, p.style, 1))) << p.what;
    }
    overlay.close();
}

TEST(PointLparam, PacksSixteenBitTwosComplement) {
    // x goes into the low word and y into the high one: 10 is 0x000A and 20 is 0x0014.
    EXPECT_EQ(point_lparam(10, 20), LPARAM(0x0014000A));
    // In 16 bits -1 is 0xFFFF and -2 is 0xFFFE. The cast keeps the low 32 bits, so the upper half
    // of a 64-bit LPARAM plays no part.
    EXPECT_EQ(static_cast<std::uint32_t>(point_lparam(-1, -2)), 0xFFFEFFFFu);
    // LOWORD is unsigned and would give 65536 - 1300 = 64236; the cast to short brings the sign
    // back. Negative coordinates occur on monitors left of or above the primary one.
    EXPECT_EQ(static_cast<short>(LOWORD(point_lparam(-1300, 70))), -1300);
    EXPECT_EQ(static_cast<short>(HIWORD(point_lparam(-1300, 70))), 70);
}

// A window that answers WM_NCHITTEST with HTLEFT left of x = 0 and
// HTCAPTION elsewhere, recording the point it was asked about.
struct HitWindow {
    // Static because a window procedure is handed no object of ours.
    static inline thread_local POINT asked{};
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_NCHITTEST) {
            asked = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            return asked.x < 0 ? HTLEFT : HTCAPTION;
        }
        // The creation messages come through here too; answering WM_NCCREATE with 0 would make
        // CreateWindowExW fail.
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    HitWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TessivaHitTestProbe";
        // The result is not checked: if the class is registered already, the window can still be
        // created from it.
        RegisterClassW(&wc);
        window.reset(CreateWindowExW(0, wc.lpszClassName, L"hit", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                     nullptr, wc.hInstance, nullptr));
    }
    UniqueWindow window;
};

TEST(WindowHitTestOnWin32, AsksTheWindowAndReadsItsAnswer) {
    HitWindow probe;
    ASSERT_TRUE(probe.window);
    WindowHitTest hits;
    const auto hwnd = reinterpret_cast<WindowHandle>(probe.window.get());
    EXPECT_EQ(hits.hit_test(hwnd, 40, 5), HTCAPTION);
    EXPECT_EQ(HitWindow::asked.x, 40);
    EXPECT_EQ(hits.hit_test(hwnd, -1300, -20), HTLEFT);
    EXPECT_EQ(HitWindow::asked.x, -1300);
    EXPECT_EQ(HitWindow::asked.y, -20);
}

TEST(WindowHitTestOnWin32, AWindowThatDoesNotAnswerGivesZero) {
    std::atomic<HWND> busy{nullptr};
    std::atomic<bool> release{false};
    // Messages sent to a window wait for the thread that created it. This one creates its window
    // and then only sleeps, so the question stays unanswered.
    std::thread owner([&] {
        HWND w = CreateWindowExW(0, L"STATIC", L"busy", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        busy = w;
        while (!release) std::this_thread::sleep_for(5ms);  // never pumps while the test asks
        // Windows lets only the creating thread destroy a window, so the test cannot do it from
        // outside.
        DestroyWindow(w);
    });
    while (!busy) std::this_thread::sleep_for(1ms);
    WindowHitTest hits;
    EXPECT_EQ(hits.hit_test(reinterpret_cast<WindowHandle>(busy.load()), 10, 10), 0);
    release = true;
    // After the join the window is certainly destroyed, so the second question goes to a dead
    // handle.
    owner.join();
    EXPECT_EQ(hits.hit_test(reinterpret_cast<WindowHandle>(busy.load()), 10, 10), 0);  // gone
}

TEST(WindowTimersOnWin32, RunOnceInOrderAndCancelledOnesNever) {
    WindowTimers timers;
    std::vector<int> ran;
    // Scheduled first but due last, so the order must follow the due times and not the calls.
    timers.schedule(200, [&] { ran.push_back(3); });
    // Has the same delay as the next timer, which does run, so only the cancel keeps its 0 out.
    const TimerId cancelled = timers.schedule(10, [&] { ran.push_back(0); });
    timers.schedule(10, [&] {
        ran.push_back(1);
        timers.schedule(1, [&] { ran.push_back(2); });  // scheduled from inside a timer
    });
    timers.cancel(cancelled);
    // Cancelling the same id again must do no harm.
    timers.cancel(cancelled);
    EXPECT_TRUE(test::pump_until([&] { return ran.size() >= 3; }, 2s));
    // Gives a cancelled or repeated timer time to show itself after the three expected ones.
    test::pump_for(60ms);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(timers.pending(), 0u);
}

TEST(WindowTimersOnWin32, ExceptionsGoToTheHandlerNotToWindows) {
    std::vector<std::string> seen;
    WindowTimers timers([&](const std::exception& e) { seen.push_back(e.what()); });
    bool after = false;
    timers.schedule(5, [] { throw ValidationError("Broken."); });
    // Due after the one that throws, so it shows that a failing callback does not stop the timers
    // behind it.
    timers.schedule(20, [&] { after = true; });
    EXPECT_TRUE(test::pump_until([&] { return after; }, 2s));
    EXPECT_EQ(seen, (std::vector<std::string>{"Broken."}));
}

TEST(DesktopGesturesOnWin32, RunsOnTheRealPortsAndClosesCleanly) {
    WindowsDesktop desktop;
    WindowTimers timers;
    InputRecordClock clock;
    WindowHitTest hits;
    SettingsStore settings(defaults(), nullptr, nullptr);
    GestureCallbacks callbacks;
    std::vector<std::string> errors;
    // The written return type keeps this a reference; a deduced one would return a copy of the
    // store.
    callbacks.get_settings = [&]() -> const SettingsStore& { return settings; };
    callbacks.get_monitors = [&] { return desktop.monitors(); };
    callbacks.on_drop = [](WindowHandle, const std::vector<int>&, const DisplayRecord&, const Json&) { return true; };
    callbacks.on_preset = [](int) { return false; };
    callbacks.on_error = [&](const std::string& text) { errors.push_back(text); };
    // The driver gets the addresses of these locals, so they are declared before it and outlive
    // it.
    GesturePorts ports{&desktop, &clock, &timers, &hits, layered_overlay_surfaces(), native_gesture_input()};
    DesktopGestures driver(std::move(ports), callbacks);
    ASSERT_TRUE(find_own_window(L"Tessiva zones"));
    EXPECT_EQ(timers.pending(), 1u);  // the first pump
    test::pump_for(150ms);
    EXPECT_EQ(timers.pending(), 1u);  // the pump keeps itself going
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    driver.close();
    // The timers outlive the driver, so a pump left waiting could later call into a driver that is
    // gone.
    EXPECT_EQ(timers.pending(), 0u);
    EXPECT_FALSE(find_own_window(L"Tessiva zones"));
}

}  // namespace
}  // namespace tessiva
