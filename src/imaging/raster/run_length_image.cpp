#include "imaging/raster/run_length_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/raster/bands.h"

namespace tessiva {

namespace {

// std::fill of 4-byte pixels compiles to one store per pixel; blocks of 16
// copied whole become wide stores.
void fill_pixels(Rgba* pixels, int count, Rgba value) {
    int x = 0;
    if (count >= 16) {  // made only for runs that use it: most are an outline's few pixels
        std::array<Rgba, 16> block;
        block.fill(value);
        for (; x + 16 <= count; x += 16) std::memcpy(pixels + x, block.data(), sizeof block);
    }
    for (; x < count; ++x) pixels[x] = value;
}

}  // namespace

RunLengthImage::RunLengthImage(int width, int height, Rgba value)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    rows_.assign(static_cast<std::size_t>(height_), width_ > 0 ? Row{Run{0, value}} : Row{});
}

RunLengthImage::RunLengthImage(int width, std::vector<Row> rows)
    : width_(std::max(0, width)), height_(static_cast<int>(rows.size())), rows_(std::move(rows)) {}

void RunLengthImage::paint(int y, int first, int last, Rgba value) {
    if (y < 0 || y >= height_) return;
    paint_row(rows_[static_cast<std::size_t>(y)], width_, first, last, value);
}

void RunLengthImage::paint_row(Row& row, int width, int first, int last, Rgba value) {
    first = std::max(first, 0);
    last = std::min(last, width - 1);
    if (first > last || row.empty()) return;
    // [begin, i) starts before the painted pixels and stays; [i, after)
    // starts inside them or right after and goes; after - 1 holds last + 1.
    const auto i = std::lower_bound(row.begin(), row.end(), first,
                                    [](const Run& r, int x) { return r.first < x; });
    const auto after = std::upper_bound(i, row.end(), last + 1, [](int x, const Run& r) { return x < r.first; });
    const std::array<Run, 2> replacement{Run{first, value}, Run{last + 1, (after - 1)->pixel}};
    const std::ptrdiff_t count = last + 1 < width ? 2 : 1, replaced = after - i;
    const std::ptrdiff_t at = i - row.begin();
    if (replaced >= count) {
        std::copy_n(replacement.begin(), count, i);
        row.erase(i + count, after);
    } else {
        std::copy_n(replacement.begin(), replaced, i);
        row.insert(row.begin() + at + replaced, replacement.begin() + replaced, replacement.begin() + count);
    }
}

Image RunLengthImage::expand() const {
    Image image(width_, height_);
    in_bands(height_, image.pixels().size(), [&](int first_row, int last_row) {
        for (int y = first_row; y < last_row; ++y) {
            const Row& runs = row(y);
            Rgba* pixels = image.row(y);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const int end = i + 1 < runs.size() ? runs[i + 1].first : width_;
                fill_pixels(pixels + runs[i].first, end - runs[i].first, runs[i].pixel);
            }
        }
    });
    return image;
}

}  // namespace tessiva
