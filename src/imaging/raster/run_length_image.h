#pragma once
// An RGBA image stored row by row as runs of equal pixels. Pictures drawn at
// several times their size from a few flat shapes are mostly long runs, so
// they can be built and reduced without touching every pixel, and a
// display-sized picture of a few shapes is kilobytes instead of megabytes.

#include <vector>

#include "imaging/raster/raster.h"

namespace tessiva {

class RunLengthImage {
public:
    struct Run {
        int first = 0;  // first column; the run lasts until the next one starts
        Rgba pixel;
        friend bool operator==(const Run&, const Run&) = default;
    };
    // Runs in ascending order of first column, the first at column 0 (empty
    // only in a row of width 0).
    using Row = std::vector<Run>;

    // Negative sizes are treated as 0.
    RunLengthImage(int width, int height, Rgba value = Rgba{});
    // Rows made elsewhere, top to bottom; each must be a valid row of this width.
    RunLengthImage(int width, std::vector<Row> rows);

    int width() const { return width_; }
    int height() const { return height_; }
    const Row& row(int y) const { return rows_[static_cast<std::size_t>(y)]; }

    // Sets pixels first..last (inclusive, clipped to the row) of row y.
    void paint(int y, int first, int last, Rgba value);
    // The same on a row of the given width, in place.
    static void paint_row(Row& row, int width, int first, int last, Rgba value);

    // The same picture with every pixel stored; a large one is filled in
    // bands on several threads.
    Image expand() const;

    friend bool operator==(const RunLengthImage&, const RunLengthImage&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Row> rows_;
};

}  // namespace tessiva
