/*
 * Converts a raster image into a 32-bit DIB section once, then serves all drawing from it. The
 * draw variants end in AlphaBlend, reading from a memory DC that source() makes on first use and
 * keeps. An empty image or a failed creation leaves no bitmap, and drawing then does nothing.
 */
#include "ui/controls/picture_bitmap.h"

#include <algorithm>
#include <cstdint>

#include "win/common/win_handles.h"

namespace tessiva {

PictureBitmap::PictureBitmap(const Image& image) : width_(image.width()), height_(image.height()) {
    if (image.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows, as the raster stores them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) {
        bitmap_.reset();
        width_ = height_ = 0;
        return;
    }
    // AlphaBlend wants premultiplied BGRA.
    auto* out = static_cast<std::uint8_t*>(bits);
    for (const Rgba& p : image.pixels()) {
        // Adding 127 before the division rounds to nearest: a channel of 150 at alpha 100 gives
        // 15127 / 255 = 59, where plain truncation of 15000 / 255 would give 58. The bytes are
        // written in the order blue, green, red, alpha.
        out[0] = static_cast<std::uint8_t>((p.b * p.a + 127) / 255);
        out[1] = static_cast<std::uint8_t>((p.g * p.a + 127) / 255);
        out[2] = static_cast<std::uint8_t>((p.r * p.a + 127) / 255);
        out[3] = p.a;
        out += 4;
    }
    GdiFlush();
}

HDC PictureBitmap::source() const {
    // If creating the DC fails, source_ stays null, the draw is skipped and the next one tries
    // again.
    if (!source_ && bitmap_) {
        source_.reset(CreateCompatibleDC(nullptr));
        if (source_) SelectObject(source_.get(), bitmap_.get());
    }
    return source_.get();
}

void PictureBitmap::draw(HDC dc, int x, int y) const { draw(dc, x, y, width_, height_); }

void PictureBitmap::draw(HDC dc, int x, int y, int w, int h) const { draw_part(dc, x, y, w, h, 0, 0, width_, height_); }

void PictureBitmap::draw_part(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
    if (!bitmap_ || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    HDC source = this->source();
    if (!source) return;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, w, h, source, sx, sy, sw, sh, blend);
}

void PictureBitmap::draw_nine_slice(HDC dc, int x, int y, int w, int h, int corner) const {
    if (!bitmap_ || w <= 0 || h <= 0) return;
    // Corners never overlap: a picture or target too small for them is drawn whole.
    int cx = std::min(corner, std::min(width_, w) / 2);
    int cy = std::min(corner, std::min(height_, h) / 2);
    // The source needs at least one middle pixel to stretch. A picture 16 wide with corner 8 has
    // none and is stretched whole; one 20 wide has a middle of 4.
    if (cx <= 0 || cy <= 0 || width_ - 2 * cx < 1 || height_ - 2 * cy < 1) {
        draw(dc, x, y, w, h);
        return;
    }
    HDC source = this->source();
    if (!source) return;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    int sw = width_ - 2 * cx, sh = height_ - 2 * cy;  // the source's middle
    int dw = w - 2 * cx, dh = h - 2 * cy;              // the target's middle
    // For a picture 20 wide, corner 8 and a target 100 wide, the columns are source 0, 8 and 12
    // with widths 8, 4 and 8, drawn at 0, 8 and 92 with widths 8, 84 and 8.
    const int xs[3][3] = {{0, 0, cx}, {cx, cx, sw}, {width_ - cx, cx + dw, cx}};  // source x, target x, width
    const int ys[3][3] = {{0, 0, cy}, {cy, cy, sh}, {height_ - cy, cy + dh, cy}};
    const int dws[3] = {cx, dw, cx}, dhs[3] = {cy, dh, cy};
    for (int row = 0; row < 3; ++row) {
        if (dhs[row] <= 0) continue;
        for (int col = 0; col < 3; ++col) {
            // The target's middle is empty when the two corners fill it: a target 12 wide cuts the
            // corner to 6, which leaves 12 - 2 * 6 = 0.
            if (dws[col] <= 0) continue;
            AlphaBlend(dc, x + xs[col][1], y + ys[row][1], dws[col], dhs[row], source, xs[col][0], ys[row][0],
                       xs[col][2], ys[row][2], blend);
        }
    }
}

}  // namespace tessiva
