#pragma once
// Brings a bitmap that holds one run picture's layered bytes (see
// layered_bgra.h) to another picture's of the same size by writing only the
// pixels that differ. Another preset's zones change a few columns of most
// rows, so the next preview rewrites kilobytes, not the whole display.

#include <cstdint>
#include <vector>

#include "imaging/raster/run_length_image.h"

namespace tessiva {

// Columns [first, end) of a row.
struct ColumnSpan {
    int first = 0;
    int end = 0;
    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// Where two rows of the given width differ, in order; touching spans merged.
std::vector<ColumnSpan> changed_columns(const RunLengthImage::Row& before, const RunLengthImage::Row& after,
                                        int width);

// out: 4 * width * height bytes holding write_premultiplied_bgra(before);
// afterwards they are write_premultiplied_bgra(after)'s. The pictures must
// be of one size. Returns the pixels written.
long long write_bgra_changes(const RunLengthImage& before, const RunLengthImage& after, std::uint8_t* out);

}  // namespace tessiva
