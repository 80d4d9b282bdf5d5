// Layered surfaces (push counting through a wrapper around the real
// UpdateLayeredWindow) and the screen capture that reads them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/common/errors.h"
#include "win/helper_process.h"
#include "win/desktop/screen_capture.h"
#include "win/desktop/layered_surface.h"

namespace tessiva {
namespace {

struct Pushes {
    // x, y (where the window is when the push leaves it in place), constant alpha
    std::vector<std::tuple<int, int, int>> calls;
    std::vector<bool> with_pixels;  // a source DC was handed over
    bool fail = false;
    LayeredPush wrapper() {
        return [this](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key, BLENDFUNCTION* blend,
                      DWORD flags) -> BOOL {
            RECT r{};
            GetWindowRect(w, &r);
            calls.emplace_back(at ? at->x : r.left, at ? at->y : r.top, blend->SourceConstantAlpha);
            with_pixels.push_back(src != nullptr);
            if (!src) EXPECT_TRUE(!size && !from) << "a push without a source names no size or source point";
            if (fail) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
        };
    }
};

// Returns w * h * 4 bytes without row padding, in b, g, r, a order. Colours are stored as given,
// so the caller premultiplies them for translucent pixels.
std::vector<std::uint8_t> solid(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {b, g, r, a});
    return px;
}

TEST(LayeredSurface, WindowIsHiddenClickThroughToolWindow) {
    LayeredSurface surface("Tessiva target");
    HWND hwnd = surface.hwnd();
    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    EXPECT_STREQ(title, L"Tessiva target");
    LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // The mask combines WS_EX_NOACTIVATE (0x08000000), WS_EX_LAYERED (0x00080000),
    // WS_EX_TOOLWINDOW (0x80) and WS_EX_TRANSPARENT (0x20). Comparing with the whole mask requires
    // all four bits, while other style bits may be set.
    EXPECT_EQ(ex & 0x080800A0, 0x080800A0);
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST(LayeredSurface, ShowWithoutImageDoesNothing) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper());
    surface.show(10, 10);
    EXPECT_TRUE(pushes.calls.empty());
    EXPECT_FALSE(IsWindowVisible(surface.hwnd()));
    EXPECT_FALSE(surface.visible());
}

TEST(LayeredSurface, PushesOnlyWhenPositionOrOpacityChange) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper());
    auto px = solid(8, 6, 0, 0, 255, 255);
    surface.set_image(px.data(), 8, 6);
    surface.show(100, 120, 200);
    surface.show(100, 120, 200);
    EXPECT_EQ(pushes.calls.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(surface.hwnd()));
    surface.hide();
    EXPECT_FALSE(IsWindowVisible(surface.hwnd()));
    surface.show(100, 120, 200);  // same values: shown again, nothing pushed
    EXPECT_EQ(pushes.calls.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(surface.hwnd()));
    surface.show(101, 120, 200);
    surface.show(101, 120, 100);
    // One push from the first show, one for x going from 100 to 101, and one for opacity going
    // from 200 to 100.
    EXPECT_EQ(pushes.calls.size(), 3u);
    // A new image is pushed even at the same place and opacity.
    surface.set_image(px.data(), 8, 6);
    surface.show(101, 120, 100);
    EXPECT_EQ(pushes.calls.size(), 4u);
    RECT r{};
    GetWindowRect(surface.hwnd(), &r);
    EXPECT_EQ(r.left, 101);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 8);
    EXPECT_EQ(r.bottom - r.top, 6);
}

// A fade: after the first push each step that changes only the opacity
// hands over the blend alone; a move or a new image pushes the pixels again.
TEST(LayeredSurface, OpacityStepsReblendWithoutPushingThePixelsAgain) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper(), Reblend::blend_only);
    auto px = solid(8, 6, 0, 0, 255, 255);
    surface.set_image(px.data(), 8, 6);
    const int steps[] = {0, 40, 120, 255, 200, 90, 0};
    for (int alpha : steps) surface.show(50, 60, alpha);
    ASSERT_EQ(pushes.calls.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(pushes.calls[i], std::make_tuple(50, 60, steps[i])) << i;
        EXPECT_EQ(pushes.with_pixels[i], i == 0) << i;
    }
    surface.hide();
    surface.show(50, 60, 128);  // hidden and shown again: the window kept its pixels
    surface.show(51, 60, 128);  // moved
    surface.show(51, 60, 64);
    surface.set_image(px.data(), 8, 6);
    surface.show(51, 60, 32);  // a new image
    surface.show(51, 60, 16);
    const std::vector<bool> pixels_after{false, true, false, true, false};
    EXPECT_EQ(std::vector<bool>(pushes.with_pixels.end() - 5, pushes.with_pixels.end()), pixels_after);
    EXPECT_EQ(pushes.calls.back(), std::make_tuple(51, 60, 16));
    EXPECT_TRUE(IsWindowVisible(surface.hwnd()));
    // A failed re-blend is reported and tried again by the next show.
    pushes.fail = true;
    EXPECT_THROW(surface.show(51, 60, 8), OsError);
    pushes.fail = false;
    surface.show(51, 60, 8);
    EXPECT_EQ(pushes.calls.back(), std::make_tuple(51, 60, 8));
    EXPECT_FALSE(pushes.with_pixels.back());
}

// Where the opacity is applied only while pixels are copied, every step
// copies them.
TEST(LayeredSurface, OpacityStepsCarryThePixelsWhereTheSystemNeedsThem) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper(), Reblend::with_pixels);
    auto px = solid(8, 6, 0, 0, 255, 255);
    surface.set_image(px.data(), 8, 6);
    for (int alpha : {0, 40, 120}) surface.show(50, 60, alpha);
    EXPECT_EQ(pushes.with_pixels, std::vector<bool>(3, true));
    EXPECT_EQ(pushes.calls.back(), std::make_tuple(50, 60, 120));
}

TEST(LayeredSurface, OpacityAndPositionAreRoundedHalfEvenAndClamped) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper());
    auto px = solid(2, 2, 1, 2, 3, 255);
    surface.set_image(px.data(), 2, 2);
    // The two halves tell the rounding modes apart: 127.5 goes up to 128 and 128.5 goes down to
    // 128, both to the even neighbour. Out-of-range values end at 0 or 255.
    const std::pair<double, int> cases[] = {{300, 255}, {-5, 0}, {127.5, 128}, {128.5, 128}, {64.4, 64}};
    for (const auto& [opacity, pushed] : cases) {
        // 127.5 and 128.5 both become 128 at the same place, so without this step the last
        // recorded call could still be the previous case's.
        surface.show(0, 0, 1);  // a different value first, so the next one pushes
        surface.show(10.5, 11.5, opacity);
        EXPECT_EQ(pushes.calls.back(), std::make_tuple(10, 12, pushed)) << opacity;
    }
}

TEST(LayeredSurface, FailedPushRaisesAndTheNextShowTriesAgain) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper());
    auto px = solid(2, 2, 1, 2, 3, 255);
    surface.set_image(px.data(), 2, 2);
    pushes.fail = true;
    try {
        surface.show(5, 5);
        FAIL() << "no error";
    } catch (const OsError& e) {
        EXPECT_EQ(e.code(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_FALSE(IsWindowVisible(surface.hwnd()));
    pushes.fail = false;
    surface.show(5, 5);
    // The refused attempt and the retry. Had the failed position been remembered as current, the
    // second show would have pushed nothing.
    EXPECT_EQ(pushes.calls.size(), 2u);
    EXPECT_TRUE(IsWindowVisible(surface.hwnd()));
}

TEST(LayeredSurface, ReleaseWithoutPixelsAndCloseTwiceAreHarmless) {
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper());
    surface.release_bitmap();
    EXPECT_FALSE(surface.has_image());
    auto px = solid(3, 3, 0, 0, 0, 0);
    surface.set_image(px.data(), 3, 3);
    surface.release_bitmap();
    EXPECT_FALSE(surface.has_image());
    surface.show(1, 1);
    EXPECT_TRUE(pushes.calls.empty());
    // Kept in a local because the surface gives back null once closed.
    HWND hwnd = surface.hwnd();
    surface.close();
    EXPECT_FALSE(IsWindow(hwnd));
    surface.close();
    EXPECT_EQ(surface.hwnd(), nullptr);
}

TEST(ScreenCapture, ReadsBackAnOpaqueSurface) {
    LayeredSurface surface("Tessiva zones");
    // Premultiplied BGRA of an opaque orange (r 255, g 128, b 0).
    auto px = solid(40, 30, 0, 128, 255, 255);
    surface.set_image(px.data(), 40, 30);
    surface.show(600, 400);
    // Gives the window time to reach the screen, since the capture reads the screen and not the
    // surface's own bitmap.
    test::pump_for(std::chrono::milliseconds(300));
    ScreenPicture picture = capture_screen(Rect{610.7, 410.2, 20.9, 10.5});
    // Edges truncated: x 610..631, y 410..420.
    ASSERT_EQ(picture.width, 21);
    ASSERT_EQ(picture.height, 10);
    // Rows are packed: 21 pixels take 63 bytes, not the 64 of a DWORD-aligned bitmap row.
    ASSERT_EQ(picture.rgb.size(), 21u * 10u * 3u);
    EXPECT_EQ(picture.rgb[0], 255);
    EXPECT_EQ(picture.rgb[1], 128);
    EXPECT_EQ(picture.rgb[2], 0);
    size_t last = picture.rgb.size() - 3;
    EXPECT_EQ(picture.rgb[last], 255);
    EXPECT_EQ(picture.rgb[last + 1], 128);
    EXPECT_EQ(picture.rgb[last + 2], 0);
    Image image = to_image(picture);
    ASSERT_EQ(image.width(), 21);
    ASSERT_EQ(image.height(), 10);
    EXPECT_EQ(image.at(0, 0), Rgba(255, 128, 0, 255));
    EXPECT_EQ(image.at(20, 9), Rgba(255, 128, 0, 255));
    // The bitmap the editor draws on holds the same pixels as words.
    const std::optional<DibSection> bitmap = capture_screen_bitmap(Rect{610.7, 410.2, 20.9, 10.5});
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width(), 21);
    ASSERT_EQ(bitmap->height(), 10);
    // The top byte is masked off because it carries no colour. The rest reads as r, g, b from high
    // to low: FF, 80, 00.
    EXPECT_EQ(bitmap->pixels()[0] & 0xFFFFFFu, 0xFF8000u);
    EXPECT_EQ(bitmap->pixels()[21 * 10 - 1] & 0xFFFFFFu, 0xFF8000u);
    surface.hide();
}

// What the screen shows while a surface fades, pushed the way this system
// needs: the picture blended at each step's opacity over what lies behind.
TEST(ScreenCapture, AFadeShowsOnTheScreen) {
    const Rect area{700, 500, 10, 10};
    const Image behind = to_image(capture_screen(area));
    ASSERT_EQ(behind.width(), 10);
    Pushes pushes;
    LayeredSurface surface("Tessiva zones", pushes.wrapper());
    auto px = solid(40, 30, 0, 128, 255, 255);  // opaque orange
    surface.set_image(px.data(), 40, 30);
    auto shown = [&](int alpha) {
        surface.show(690, 490, alpha);
        test::pump_for(std::chrono::milliseconds(200));
        return to_image(capture_screen(area)).at(5, 5);
    };
    EXPECT_EQ(shown(255), Rgba(255, 128, 0, 255));
    const Rgba faint = shown(0);
    EXPECT_EQ(faint, behind.at(5, 5));
    const Rgba half = shown(128);
    auto between = [](int value, int a, int b) { return value >= std::min(a, b) - 2 && value <= std::max(a, b) + 2; };
    const Rgba under = behind.at(5, 5);
    EXPECT_TRUE(between(half.r, under.r, 255) && between(half.g, under.g, 128) && between(half.b, under.b, 0));
    EXPECT_NE(half, faint);
    EXPECT_NE(half, Rgba(255, 128, 0, 255));
    EXPECT_EQ(shown(255), Rgba(255, 128, 0, 255));
    const auto copies = std::count(pushes.with_pixels.begin(), pushes.with_pixels.end(), true);
    EXPECT_EQ(copies, system_reblend() == Reblend::blend_only ? 1 : 4);  // four steps
    surface.hide();
}

// A new image of the same size is written over the bitmap the window
// already has; the screen shows it, and a writer that fails leaves none.
TEST(ScreenCapture, ANewImageOfTheSameSizeShowsItsOwnPixels) {
    LayeredSurface surface("Tessiva zones");
    auto orange = solid(40, 30, 0, 128, 255, 255), blue = solid(40, 30, 200, 60, 0, 255);
    surface.set_image(orange.data(), 40, 30);
    surface.show(600, 400);
    test::pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(to_image(capture_screen(Rect{610, 410, 4, 4})).at(1, 1), Rgba(255, 128, 0, 255));
    surface.set_image(blue.data(), 40, 30);
    surface.show(600, 400);
    test::pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(to_image(capture_screen(Rect{610, 410, 4, 4})).at(1, 1), Rgba(0, 60, 200, 255));
    EXPECT_THROW(surface.set_image(40, 30, [](std::uint8_t*) { throw std::runtime_error("no pixels"); }),
                 std::runtime_error);
    EXPECT_FALSE(surface.has_image());
    surface.hide();
}

TEST(ScreenCapture, EmptyAreaGivesEmptyPicture) {
    // Both x edges, 10 and 10.5, truncate to 10, which leaves a width of 0 although the height is
    // 20.
    ScreenPicture picture = capture_screen(Rect{10, 10, 0.5, 20});
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.rgb.empty());
    EXPECT_FALSE(capture_screen_bitmap(Rect{10, 10, 0.5, 20}));
    EXPECT_FALSE(capture_screen_bitmap(Rect{10, 10, 20, -3}));
}

}  // namespace
}  // namespace tessiva
