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

// The desktop rectangle (edges truncated to integers) in virtual-desktop
// coordinates, across every display, as a bitmap of its size; absent when
// the rectangle is empty. Throws OsError when it cannot be read.
std::optional<DibSection> capture_screen_bitmap(const Rect& area);

// The same as packed RGB bytes; an empty picture for an empty rectangle.
ScreenPicture capture_screen(const Rect& area);

// The same picture as an opaque image for the imaging layer.
Image to_image(const ScreenPicture& picture);

}  // namespace tessiva
