#pragma once
// The pixel buffer layered windows take: blue, green, red, alpha bytes, the
// colour channels premultiplied by alpha (c * a / 255 rounded down), rows top
// to bottom with no padding (4 * width bytes per row).

#include <cstdint>
#include <vector>

#include "imaging/raster/raster.h"
#include "imaging/raster/run_length_image.h"

namespace tessiva {

std::vector<std::uint8_t> premultiplied_bgra(const Image& image);

// The same bytes for a run-length picture, written straight into a buffer
// of 4 * width * height bytes (a bitmap's own memory, say), each run's pixel
// converted once and each row like the one above copied from it. A large
// picture is written in bands on several threads, so the first touch of
// fresh memory is shared out too.
void write_premultiplied_bgra(const RunLengthImage& picture, std::uint8_t* out);

}  // namespace tessiva
