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
    // Rows made elsewhere and, for each row top to bottom, the index of its
    // runs among them: rows alike share their runs.
    RunLengthImage(int width, std::vector<Row> distinct, std::vector<int> row_of);

    int width() const { return width_; }
    int height() const { return height_; }
    const Row& row(int y) const { return rows_[static_cast<std::size_t>(row_of_[static_cast<std::size_t>(y)])]; }
    // Whether row y has the runs of row y - 1, so its pixels too (false for
    // row 0; rows of equal pixels may still differ in runs).
    bool same_as_above(int y) const;

    // Sets pixels first..last (inclusive, clipped to the row) of row y.
    void paint(int y, int first, int last, Rgba value);
    // The same on a row of the given width, in place.
    static void paint_row(Row& row, int width, int first, int last, Rgba value);

    // The same picture with every pixel stored, each written once.
    Image expand() const;

    // Equal runs row by row, however the rows are shared.
    friend bool operator==(const RunLengthImage& a, const RunLengthImage& b);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Row> rows_;
    std::vector<int> row_of_;  // per row, its runs in rows_
    std::vector<int> users_;   // per entry of rows_, the rows using it
};

}  // namespace tessiva
