/*
 * Copies the drawn picture into a 32-bit bitmap with alpha and has Windows build an icon from it
 * and a mask. CreateIconIndirect makes its own copies, so both bitmaps are freed on return.
 */
#include "app/window_icons.h"

#include <cstdint>

#include "imaging/pictures/app_icon.h"

namespace tessiva {

UniqueIcon make_icon(int size) {
    Image picture = icon(size);
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = size;
    // A negative height puts the top row first, the order in which the pixels are copied below.
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    UniqueBitmap colour;
    {
        WindowDc screen(nullptr);
        colour.reset(CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                      nullptr, 0));
    }
    if (!colour) return UniqueIcon();
    auto* out = static_cast<std::uint8_t*>(bits);
    // The masks above give the byte order blue, green, red, alpha. Rows of four-byte pixels need
    // no padding, so one pointer runs through the whole bitmap.
    for (const Rgba& p : picture.pixels()) {
        out[0] = p.b;
        out[1] = p.g;
        out[2] = p.r;
        out[3] = p.a;
        out += 4;
    }
    UniqueBitmap mask(CreateBitmap(size, size, 1, 1, nullptr));
    ICONINFO info{TRUE, 0, 0, static_cast<HBITMAP>(mask.get()), static_cast<HBITMAP>(colour.get())};
    return UniqueIcon(CreateIconIndirect(&info));
}

}  // namespace tessiva
