#pragma once
// The program's artwork, drawn in code at any size, and the Windows icon file
// made from it. The artwork is a black rounded tile holding a 2 x 2 grid of
// white rounded squares, each with a small black square at its centre.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/raster/raster.h"

namespace tessiva {

// The sizes stored in the icon file, in file order.
inline constexpr std::array<int, 10> ICON_SIZES = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// The artwork as size x size RGBA (size = integer part of the argument, at
// least 1), anti-aliased, with transparent corners. Each call draws afresh
// at max(256, 3 * size) pixels and reduces once; callers keep the result.
// Sizes above 4096 throw std::invalid_argument.
Image icon(double size = 256);

// The complete icon file: directory, then ten images (the 256 entry as PNG,
// the others as 32-bit bitmaps with an AND mask).
std::vector<std::uint8_t> ico_bytes();

// Writes ico_bytes() to path in one operation, replacing any existing file.
// Throws OsError when the file cannot be written.
void write_ico(const std::filesystem::path& path);

}  // namespace tessiva
