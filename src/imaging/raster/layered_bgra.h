#pragma once
// The pixel buffer layered windows take: blue, green, red, alpha bytes, the
// colour channels premultiplied by alpha (c * a / 255 rounded down), rows top
// to bottom with no padding (4 * width bytes per row).

#include <cstdint>
#include <vector>

#include "imaging/raster/raster.h"

namespace tessiva {

std::vector<std::uint8_t> premultiplied_bgra(const Image& image);

}  // namespace tessiva
