#pragma once
// A run-length picture's rows written out as 4-byte pixels, each output
// pixel stored once: a row's runs are filled with wide stores, and a row
// like the one above is copied from the rows just written, several rows at a
// time, which costs about what clearing the same memory does.

#include <cstddef>
#include <cstdint>

#include "imaging/raster/run_length_image.h"

namespace tessiva {

// The 4 bytes a run's pixel becomes.
using PixelWord = std::uint32_t (*)(Rgba);

// Bytes of rows copied at once: the rows copied from were just written and
// are still in the second-level cache.
inline constexpr std::size_t kRowCopyBytes = std::size_t{1} << 17;

// Whether a copy `distance` bytes forward runs at full speed: a copy whose
// source lies a few bytes past a multiple of 4 KiB behind its destination
// has its loads wait on the stores before them (the addresses look alike to
// the processor) and runs at a third of the speed.
inline bool copy_distance_is_fast(std::size_t distance) {
    const std::size_t within_page = distance % 4096;
    return within_page >= 1024 && within_page <= 3072;
}

// Rows [first, last) of the picture into `out` (row `first` at out, 4 *
// width bytes per row, no padding).
void write_run_rows(const RunLengthImage& picture, int first, int last, std::uint8_t* out, PixelWord word);

}  // namespace tessiva
