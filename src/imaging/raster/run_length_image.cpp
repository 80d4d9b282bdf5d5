#include "imaging/raster/run_length_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "imaging/raster/run_rows.h"

namespace tessiva {

namespace {

std::uint32_t same_pixel(Rgba p) {
    std::uint32_t word;
    std::memcpy(&word, &p, sizeof word);
    return word;
}

}  // namespace

RunLengthImage::RunLengthImage(int width, int height, Rgba value)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    rows_.push_back(width_ > 0 ? Row{Run{0, value}} : Row{});
    row_of_.assign(static_cast<std::size_t>(height_), 0);
    users_.push_back(height_);
}

RunLengthImage::RunLengthImage(int width, std::vector<Row> rows)
    : width_(std::max(0, width)), height_(static_cast<int>(rows.size())), rows_(std::move(rows)) {
    row_of_.resize(rows_.size());
    std::iota(row_of_.begin(), row_of_.end(), 0);
    users_.assign(rows_.size(), 1);
}

RunLengthImage::RunLengthImage(int width, std::vector<Row> distinct, std::vector<int> row_of)
    : width_(std::max(0, width)),
      height_(static_cast<int>(row_of.size())),
      rows_(std::move(distinct)),
      row_of_(std::move(row_of)),
      users_(rows_.size(), 0) {
    for (int i : row_of_) ++users_[static_cast<std::size_t>(i)];
}

bool RunLengthImage::same_as_above(int y) const {
    return y > 0 && (row_of_[static_cast<std::size_t>(y)] == row_of_[static_cast<std::size_t>(y) - 1] ||
                     row(y) == row(y - 1));
}

bool operator==(const RunLengthImage& a, const RunLengthImage& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    for (int y = 0; y < a.height_; ++y)
        if (a.row(y) != b.row(y)) return false;
    return true;
}

void RunLengthImage::paint(int y, int first, int last, Rgba value) {
    if (y < 0 || y >= height_ || std::max(first, 0) > std::min(last, width_ - 1)) return;
    int& at = row_of_[static_cast<std::size_t>(y)];
    if (users_[static_cast<std::size_t>(at)] > 1) {  // shared: the row gets runs of its own
        --users_[static_cast<std::size_t>(at)];
        rows_.push_back(rows_[static_cast<std::size_t>(at)]);
        users_.push_back(1);
        at = static_cast<int>(rows_.size()) - 1;
    }
    paint_row(rows_[static_cast<std::size_t>(at)], width_, first, last, value);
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
    // Appended to reserved storage a block of rows at a time, so each pixel
    // is stored once instead of cleared first and drawn over after. A block
    // of rows all alike is appended again as long as the rows stay alike.
    std::vector<Rgba> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    if (width_ > 0 && height_ > 0) {
        const std::size_t stride = 4 * static_cast<std::size_t>(width_);
        const int most = std::min(height_, static_cast<int>(std::max<std::size_t>(1, kRowCopyBytes / stride)));
        // The block lies somewhere in 4 KiB more than it needs, where copying
        // it to the next rows is fast.
        std::vector<Rgba> room(static_cast<std::size_t>(most) * static_cast<std::size_t>(width_) + 1024);
        auto next = [&] { return reinterpret_cast<std::uintptr_t>(pixels.data() + pixels.size()); };
        auto fast_from = [&](const Rgba* block, std::size_t ahead) {
            return copy_distance_is_fast(next() + ahead - reinterpret_cast<std::uintptr_t>(block));
        };
        auto fast_place = [&] {
            const std::uintptr_t at = (next() + 2048 - reinterpret_cast<std::uintptr_t>(room.data())) % 4096;
            return room.data() + at / sizeof(Rgba);
        };
        Rgba* block = nullptr;
        int held = 0;  // the block holds this many copies of row y - 1
        for (int y = 0; y < height_;) {
            int n = 0;
            if (held > 0 && same_as_above(y)) {
                while (n < std::min(held, height_ - y) && same_as_above(y + n)) ++n;
                if (!fast_from(block, 0)) {
                    Rgba* moved = fast_place();
                    std::memmove(moved, block, static_cast<std::size_t>(held) * stride);
                    block = moved;
                }
                // Fewer rows, if that keeps the next copy fast too.
                for (int k = n; k >= std::max(1, n / 2); --k)
                    if (fast_from(block, static_cast<std::size_t>(k) * stride)) {
                        n = k;
                        break;
                    }
            } else {
                n = std::min(most, height_ - y);
                block = fast_place();
                write_run_rows(*this, y, y + n, reinterpret_cast<std::uint8_t*>(block), same_pixel);
                held = n;
                for (int k = y + 1; k < y + n && held > 0; ++k)
                    if (!same_as_above(k)) held = 0;
            }
            pixels.insert(pixels.end(), block, block + static_cast<std::ptrdiff_t>(n) * width_);
            y += n;
        }
    }
    return Image::of_pixels(width_, height_, std::move(pixels));
}

}  // namespace tessiva
