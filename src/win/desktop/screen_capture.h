#pragma once
// A picture of what is on the desktop now, for the zone editor's frozen
// background.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/layout/geometry.h"
#include "imaging/raster/raster.h"
#include "win/common/dib_section.h"

namespace tessiva {

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes per pixel, top row first, no padding
};

// The pixels a capture of the rectangle covers: its edges truncated to
// integers, in virtual-desktop coordinates.
PixelBox capture_box(const Rect& area);

// The desktop in capture_box(area), across every display, as a bitmap of
// its size; absent when the box is empty. Throws OsError when it cannot be
// read. Any thread may call it.
std::optional<DibSection> capture_screen_bitmap(const Rect& area);

// The same as packed RGB bytes; an empty picture for an empty rectangle.
ScreenPicture capture_screen(const Rect& area);

// The same picture as an opaque image for the imaging layer.
Image to_image(const ScreenPicture& picture);

}  // namespace tessiva
