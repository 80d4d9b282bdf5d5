// A card drawn from a small surface by nine-slice must look like the card
// drawn whole at its size.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "imaging/pictures/rounded_surface.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/rounded_card.h"

namespace tessiva::testing {
namespace {

// Draws into a w x h 32-bit DIB and returns its pixels (BGRA, top-down).
template <class Draw>
std::vector<std::uint32_t> render(int w, int h, Draw draw) {
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits per pixel the rows have no padding,
    // so w * h values cover the whole bitmap.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    // GDI may still hold drawing calls in a batch, so they must be finished before the pixels are
    // read through the pointer.
    GdiFlush();
    std::vector<std::uint32_t> out(static_cast<const std::uint32_t*>(bits),
                                   static_cast<const std::uint32_t*>(bits) + static_cast<size_t>(w) * h);
    // A bitmap cannot be deleted while it is selected into a DC. The pixels are already copied,
    // because the bits go away with the bitmap.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out;
}

int channel_difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    // Shifts 0, 8 and 16 compare blue, green and red; the top byte is left out. For example,
    // 0x102030 against 0x112530 differs by 0, 5 and 1, so the result is 5.
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return most;
}

TEST(CardSurface, NineSliceMatchesTheWholeSurface) {
    struct Case {
        int w, h;
        double radius;
    };
    const Rgb surface{0x2a, 0x2c, 0x31}, backdrop{0x1e, 0x1f, 0x23}, edge{0x41, 0x44, 0x4c};
    for (Case c : {Case{672, 300, 16}, Case{500, 130, 24}, Case{60, 400, 10}, Case{300, 47, 16}}) {
        SurfaceCache cache;
        Image whole = _draw_surface(SurfaceKey{double(c.w), double(c.h), c.radius, surface, backdrop, edge});
        PictureBitmap whole_bitmap(whole);
        int corner = card_corner(c.radius);
        // Two corners plus 2 pixels of middle to stretch are enough, capped at the card's own
        // size. With a corner of 20, a 672 x 300 card would need only a 42 x 42 surface.
        auto small = rounded_surface(cache, std::min(c.w, 2 * corner + 2), std::min(c.h, 2 * corner + 2), c.radius,
                                     surface, backdrop, edge);
        PictureBitmap small_bitmap(*small);
        auto expected = render(c.w, c.h, [&](HDC dc) { whole_bitmap.draw(dc, 0, 0); });
        auto actual = render(c.w, c.h, [&](HDC dc) { small_bitmap.draw_nine_slice(dc, 0, 0, c.w, c.h, corner); });
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, channel_difference(expected[i], actual[i]));
        EXPECT_LE(worst, 2) << c.w << "x" << c.h << " radius " << c.radius;
        // The key uses the capped small size, not the card's size, so cards that differ only in
        // their stretched middle can share one entry.
        EXPECT_TRUE(cache.holds(SurfaceKey{double(std::min(c.w, 2 * corner + 2)), double(std::min(c.h, 2 * corner + 2)),
                                           c.radius, surface, backdrop, edge}));
    }
}

}  // namespace
}  // namespace tessiva::testing
