#pragma once
// What the overlay picture tests share: a display at a place and scale, and
// a run picture written whole as a layered window takes it.

#include <cstdint>
#include <vector>

#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/raster/layered_bgra.h"

namespace tessiva {

// 0xEE where nothing was written.
inline std::vector<std::uint8_t> written_bgra(const RunLengthImage& picture) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(picture.width()) * picture.height() * 4, 0xEE);
    write_premultiplied_bgra(picture, out.data());
    return out;
}

inline DisplayRecord display_at(Rect screen, double scale = 1) {
    DisplayRecord d;
    d.screen = screen;
    d.work = screen;
    d.scale = scale;
    return d;
}

}  // namespace tessiva
