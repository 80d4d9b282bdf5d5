#pragma once
// PNG encoding (8 bits per channel, RGBA or grey, not interlaced).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/raster/raster.h"

namespace tessiva {

std::vector<std::uint8_t> encode_png(const Image& image);  // colour type 6
std::vector<std::uint8_t> encode_png(const Mask& mask);    // colour type 0

// Writes bytes to a file in one operation, replacing it; OsError on failure.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tessiva
