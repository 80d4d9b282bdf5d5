/*
 * Keeps each row as runs sorted by first column, where a run's end is implied by the next run's
 * start or the row width. Painting rebuilds one row's list, and expanding turns the implied ends
 * into filled spans.
 */
#include "imaging/raster/run_length_image.h"

#include <algorithm>

namespace tessiva {

RunLengthImage::RunLengthImage(int width, int height, Rgba value)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // A row of nonzero width starts with a run at column 0, which paint relies on; zero-width rows
    // hold no runs.
    rows_.assign(static_cast<std::size_t>(height_), width_ > 0 ? Row{Run{0, value}} : Row{});
}

void RunLengthImage::paint(int y, int first, int last, Rgba value) {
    if (y < 0 || y >= height_) return;
    first = std::max(first, 0);
    last = std::min(last, width_ - 1);
    if (first > last) return;
    Row& old_row = rows_[static_cast<std::size_t>(y)];
    Row row;
    row.reserve(old_row.size() + 2);
    std::size_t i = 0;
    for (; i < old_row.size() && old_row[i].first < first; ++i) row.push_back(old_row[i]);
    row.push_back({first, value});
    // The pixel that was at last + 1 continues after the new run.
    std::size_t after = i;
    while (after < old_row.size() && old_row[after].first <= last + 1) ++after;
    // The run at after - 1 covers column last + 1, even if it starts exactly there. Painting
    // columns 3 to 5 with B in a ten-wide row of A gives runs at 0 (A), 3 (B) and 6 (A). Equal
    // neighbours aren't merged.
    if (last + 1 < width_) row.push_back({last + 1, old_row[after - 1].pixel});
    row.insert(row.end(), old_row.begin() + static_cast<std::ptrdiff_t>(after), old_row.end());
    old_row = std::move(row);
}

Image RunLengthImage::expand() const {
    Image image(width_, height_);
    for (int y = 0; y < height_; ++y) {
        const Row& runs = row(y);
        Rgba* pixels = image.row(y);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int end = i + 1 < runs.size() ? runs[i + 1].first : width_;
            std::fill(pixels + runs[i].first, pixels + end, runs[i].pixel);
        }
    }
    return image;
}

}  // namespace tessiva
