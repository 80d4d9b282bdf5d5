#include "win/desktop/screen_capture.h"

#include <windows.h>

#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {

ScreenPicture capture_screen(const Rect& area) {
    int left = static_cast<int>(area.x), top = static_cast<int>(area.y);
    int width = static_cast<int>(area.right()) - left, height = static_cast<int>(area.bottom()) - top;
    ScreenPicture picture;
    if (width <= 0 || height <= 0) return picture;
    WindowDc screen(nullptr);
    if (!screen) throw last_os_error();
    UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    if (!memory) throw last_os_error();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) throw last_os_error();
    {
        SelectedObject selected(memory.get(), bitmap.get());
        if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY | CAPTUREBLT))
            throw last_os_error();
        GdiFlush();
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<size_t>(width) * height * 3);
    const auto* bgra = static_cast<const std::uint8_t*>(bits);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        picture.rgb[i * 3 + 0] = bgra[i * 4 + 2];
        picture.rgb[i * 3 + 1] = bgra[i * 4 + 1];
        picture.rgb[i * 3 + 2] = bgra[i * 4 + 0];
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
