/*
 * Copies an image once into a premultiplied 32-bit bitmap that draw then blends onto a device
 * context, at its own size or stretched; with no bitmap, draw does nothing.
 */
#include "ui/picture_bitmap.h"

#include <cstdint>

#include "win/win_handles.h"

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
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        width_ = height_ = 0;
        return;
    }
    bitmap_.reset(bitmap);
    // AlphaBlend wants premultiplied BGRA.
    auto* out = static_cast<std::uint8_t*>(bits);
    for (const Rgba& p : image.pixels()) {
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
        out[0] = static_cast<std::uint8_t>((p.b * p.a + 127) / 255);
        out[1] = static_cast<std::uint8_t>((p.g * p.a + 127) / 255);
        out[2] = static_cast<std::uint8_t>((p.r * p.a + 127) / 255);
        out[3] = p.a;
        out += 4;
    }
    GdiFlush();
}

void PictureBitmap::draw(HDC dc, int x, int y) const { draw(dc, x, y, width_, height_); }

void PictureBitmap::draw(HDC dc, int x, int y, int w, int h) const {
    if (!bitmap_ || w <= 0 || h <= 0) return;
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) return;
    // Declared after source, so it is destroyed first, while the memory DC still exists.
    SelectedObject selected(source.get(), bitmap_.get());
    // The constant alpha of 255 leaves the pixels' own alpha as the only opacity.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, w, h, source.get(), 0, 0, width_, height_, blend);
}

}  // namespace tessiva
