/*
 * Copies a rectangle of the desktop into a bitmap and repacks it for callers that want plain bytes
 * or an Image. capture_box fixes the pixel edges, capture_screen_bitmap blits them, capture_screen
 * unpacks each pixel word into three bytes, and to_image adds full alpha. An empty box ends as a 0
 * by 0 picture, while a failed system call throws.
 */
#include "win/desktop/screen_capture.h"

#include <windows.h>

#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {

PixelBox capture_box(const Rect& area) {
    // The casts drop the fraction toward zero, so an edge at 10.6 becomes 10 and one at -10.6
    // becomes -10.
    return {static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.right()),
            static_cast<int>(area.bottom())};
}

std::optional<DibSection> capture_screen_bitmap(const Rect& area) {
    const PixelBox box = capture_box(area);
    const int left = box.left, top = box.top, width = box.width(), height = box.height();
    if (width <= 0 || height <= 0) return std::nullopt;
    WindowDc screen(nullptr);
    if (!screen) throw last_os_error();
    DibSection bitmap(width, height);
    // CAPTUREBLT brings layered windows into the copy.
    if (!BitBlt(bitmap.dc(), 0, 0, width, height, screen.get(), left, top, SRCCOPY | CAPTUREBLT))
        throw last_os_error();
    GdiFlush();  // the pixels are read directly next
    return bitmap;
}

ScreenPicture capture_screen(const Rect& area) {
    ScreenPicture picture;
    const std::optional<DibSection> bitmap = capture_screen_bitmap(area);
    if (!bitmap) return picture;
    picture.width = bitmap->width();
    picture.height = bitmap->height();
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    picture.rgb.resize(n * 3);
    const std::uint32_t* words = bitmap->pixels();
    for (std::size_t i = 0; i < n; ++i) {
        // Red sits in bits 16 to 23 of a word, so 0x00112233 becomes the bytes 0x11, 0x22, 0x33.
        picture.rgb[i * 3 + 0] = static_cast<std::uint8_t>(words[i] >> 16);
        picture.rgb[i * 3 + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        picture.rgb[i * 3 + 2] = static_cast<std::uint8_t>(words[i]);
    }
    return picture;
}

Image to_image(const ScreenPicture& picture) {
    Image image(picture.width, picture.height);
    const std::uint8_t* p = picture.rgb.data();
    for (Rgba& pixel : image.pixels()) {
        pixel = Rgba(p[0], p[1], p[2], 255);
        p += 3;
    }
    return image;
}

}  // namespace tessiva
