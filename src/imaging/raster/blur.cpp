#include "imaging/raster/blur.h"
#include "imaging/raster/blur_boxes.h"

#include "imaging/raster/raster_ops.h"
#include "imaging/raster/rounding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace tessiva {

ExtendedBox box_for(double deviation) {
    const double variance = deviation * deviation / kBoxPasses;
    // Largest plain box whose variance r(r+1)/3 does not exceed the target.
    int r = static_cast<int>(std::floor(0.5 * std::sqrt(12.0 * variance + 1.0) - 0.5));
    while (r > 0 && r * (r + 1) / 3.0 > variance) --r;
    while ((r + 1) * (r + 2) / 3.0 <= variance) ++r;
    const double n = 2.0 * r + 1.0;
    // Solve variance(r, edge) = target for the end weight.
    const double edge = n * (r * (r + 1) / 3.0 - variance) / (2.0 * (variance - (r + 1.0) * (r + 1.0)));
    return {r, edge, 1.0 / (n + 2.0 * edge)};
}

namespace {

// Below this deviation boxes are too coarse to resemble a Gaussian, and the
// sampled kernel (at most 41 taps) is as cheap as the boxes.
constexpr double kDirectBelow = 5.0;

// Box passes along signals of `length` positions of `lanes` independent
// signals stored position-major ([position][lane]), so the inner loop runs
// across lanes and vectorises. Only the first `wanted` positions of the last
// pass are computed, and each earlier pass only as far as the next one reads;
// the running sums start at position 0 either way, so those positions come
// out exactly as with every position computed. `data` must hold the first
// min(length, wanted + reach) positions; positions beyond `length` repeat the
// last one. The buffers stay in cache for all passes.
void blur_lanes(std::vector<float>& data, std::vector<float>& spare, int length, int wanted, int lanes,
                const ExtendedBox& box, std::vector<float>& sums) {
    const int r = box.radius;
    const float norm = static_cast<float>(box.norm), edge = static_cast<float>(box.edge);
    spare.resize(data.size());
    sums.resize(static_cast<std::size_t>(lanes));
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        const int computed = std::min<long long>(length, wanted + static_cast<long long>(kBoxPasses - 1 - pass) * (r + 1));
        const float* in = data.data();
        auto at = [&](int p) { return in + static_cast<std::size_t>(std::clamp(p, 0, length - 1)) * lanes; };
        float* __restrict sum = sums.data();
        std::fill(sum, sum + lanes, 0.0f);
        for (int k = -r; k <= r; ++k) {
            const float* __restrict s = at(k);
            for (int l = 0; l < lanes; ++l) sum[l] += s[l];
        }
        for (int p = 0; p < computed; ++p) {
            const float* __restrict before = at(p - r - 1);
            const float* __restrict after = at(p + r + 1);
            const float* __restrict leaving = at(p - r);
            float* __restrict o = spare.data() + static_cast<std::size_t>(p) * lanes;
            for (int l = 0; l < lanes; ++l) {
                o[l] = (sum[l] + edge * (before[l] + after[l])) * norm;
                sum[l] += after[l] - leaving[l];
            }
        }
        data.swap(spare);
    }
}

// Four box passes down the columns, then four along the rows, of a mask that
// is the top-left part of one of full_width x full_height pixels (beyond the
// stored part only what the wanted values cannot depend on). emit(y, row)
// receives the blurred bytes of rows 0 .. wanted.size() - 1, top to bottom,
// of which the first wanted[y] are valid. The mask's bytes become floats as
// they are gathered and bytes again as they are written back, so no
// full-size float copy of the mask is made for them.
template <class Emit>
void box_blur_rows(const Mask& mask, int full_width, int full_height, const std::vector<int>& wanted,
                   const ExtendedBox& box, Emit&& emit) {
    const int width = mask.width(), height = mask.height();
    const int rows = static_cast<int>(wanted.size());
    if (rows == 0) return;
    // A column equal to its left neighbour blurs to the same values, so each
    // run of equal columns (the straight middle of a shape) is blurred once.
    std::vector<char> differs(static_cast<std::size_t>(width), 0);
    differs[0] = 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = mask.row(y);
        for (int x = 1; x < width; ++x) differs[x] |= static_cast<char>(row[x] != row[x - 1]);
    }
    std::vector<int> distinct;                   // source column of each distinct column
    std::vector<int> column_of(differs.size());  // distinct column of each column
    for (int x = 0; x < width; ++x) {
        if (differs[x]) distinct.push_back(x);
        column_of[x] = static_cast<int>(distinct.size()) - 1;
    }
    const int columns = static_cast<int>(distinct.size());
    std::vector<float> blurred(static_cast<std::size_t>(rows) * columns);
    auto blurred_row = [&](int y) { return blurred.data() + static_cast<std::size_t>(y) * columns; };

    constexpr int kStrip = 64;
    std::vector<float> lanes_data, spare, sums;
    // Down the columns, a strip of columns at a time.
    for (int x0 = 0; x0 < columns; x0 += kStrip) {
        const int n = std::min(kStrip, columns - x0);
        lanes_data.resize(static_cast<std::size_t>(height) * n);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = mask.row(y);
            float* lane = lanes_data.data() + static_cast<std::size_t>(y) * n;
            for (int l = 0; l < n; ++l) lane[l] = row[distinct[x0 + l]];
        }
        blur_lanes(lanes_data, spare, full_height, rows, n, box, sums);
        for (int y = 0; y < rows; ++y)
            std::copy_n(lanes_data.data() + static_cast<std::size_t>(y) * n, n, blurred_row(y) + x0);
    }

    // Along the rows. Rows equal to the row above (far from any edge, the
    // column blur leaves runs of them) blur to the same bytes, so only
    // distinct rows go through the passes, a group at a time, interleaved.
    std::vector<int> distinct_rows;
    for (int y = 0; y < rows; ++y) {
        if (y == 0 || !std::equal(blurred_row(y), blurred_row(y) + columns, blurred_row(y - 1))) distinct_rows.push_back(y);
    }
    constexpr int kRows = 16;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * kRows);
    int next_row = 0;  // the next row to emit
    for (std::size_t g = 0; g < distinct_rows.size(); g += kRows) {
        const int n = static_cast<int>(std::min<std::size_t>(kRows, distinct_rows.size() - g));
        // The rows this group stands for, and the most columns any of them wants.
        const int first = distinct_rows[g];
        const int end_of_group = g + n < distinct_rows.size() ? distinct_rows[g + n] : rows;
        const int group_wanted = *std::max_element(wanted.begin() + first, wanted.begin() + end_of_group);
        lanes_data.resize(static_cast<std::size_t>(width) * n);
        for (int l = 0; l < n; ++l) {
            const float* row = blurred_row(distinct_rows[g + l]);
            for (int x = 0; x < width; ++x) lanes_data[static_cast<std::size_t>(x) * n + l] = row[column_of[x]];
        }
        blur_lanes(lanes_data, spare, full_width, group_wanted, n, box, sums);
        for (int l = 0; l < n; ++l) {
            std::uint8_t* row = bytes.data() + static_cast<std::size_t>(l) * width;
            for (int x = 0; x < group_wanted; ++x) row[x] = to_byte(lanes_data[static_cast<std::size_t>(x) * n + l]);
            // This row, then the equal rows below it.
            const int end = g + l + 1 < distinct_rows.size() ? distinct_rows[g + l + 1] : rows;
            for (; next_row < end; ++next_row) emit(next_row, static_cast<const std::uint8_t*>(row));
        }
    }
}

// Separable convolution with the sampled kernel out to 4 deviations.
void direct_blur(std::vector<float>& image, int width, int height, double deviation) {
    const int reach = static_cast<int>(std::ceil(4 * deviation));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    double total = 0;
    for (int k = -reach; k <= reach; ++k) {
        const double v = std::exp(-(k * k) / (2 * deviation * deviation));
        kernel[k + reach] = static_cast<float>(v);
        total += v;
    }
    for (float& v : kernel) v = static_cast<float>(v / total);
    std::vector<float> padded(static_cast<std::size_t>(width + 2 * reach));
    for (int y = 0; y < height; ++y) {
        float* row = image.data() + static_cast<std::size_t>(y) * width;
        for (int i = 0; i < width + 2 * reach; ++i) padded[i] = row[std::clamp(i - reach, 0, width - 1)];
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = 0; k <= 2 * reach; ++k) acc += kernel[k] * padded[x + k];
            row[x] = acc;
        }
    }
    std::vector<float> out(image.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        float* o = out.data() + static_cast<std::size_t>(y) * width;
        for (int k = -reach; k <= reach; ++k) {
            const float wgt = kernel[k + reach];
            const float* s = image.data() + static_cast<std::size_t>(std::clamp(y + k, 0, height - 1)) * width;
            for (int x = 0; x < width; ++x) o[x] += wgt * s[x];
        }
    }
    image.swap(out);
}

}  // namespace

int blur_reach(double deviation) {
    if (!(deviation > 0)) return 0;
    if (deviation < kDirectBelow) return static_cast<int>(std::ceil(4 * deviation));
    return kBoxPasses * (box_for(deviation).radius + 1);
}

Mask gaussian_blur(const Mask& mask, double deviation) {
    if (!(deviation > 0) || mask.empty()) return mask;
    const int w = mask.width(), h = mask.height();
    Mask out(w, h);
    if (deviation >= kDirectBelow) {
        box_blur_rows(mask, w, h, std::vector<int>(static_cast<std::size_t>(h), w), box_for(deviation),
                      [&](int y, const std::uint8_t* row) { std::copy_n(row, w, out.row(y)); });
        return out;
    }
    std::vector<float> work(mask.pixels().begin(), mask.pixels().end());
    direct_blur(work, w, h, deviation);
    auto& dst = out.pixels();
    for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = to_byte(work[i]);
    return out;
}

void add_glow(Mask& mask, double deviation, double factor) {
    add_glow_corner(mask, mask.width(), mask.height(),
                    std::vector<int>(static_cast<std::size_t>(mask.height()), mask.width()), deviation, factor);
}

void add_glow_corner(Mask& mask, int full_width, int full_height, const std::vector<int>& wanted, double deviation,
                     double factor) {
    if (mask.empty() || wanted.empty()) return;
    const int rows = static_cast<int>(wanted.size());
    const int columns = *std::max_element(wanted.begin(), wanted.end());
    const int reach = blur_reach(deviation);
    auto holds = [reach](int stored, int full, int needed) {
        return stored <= full && stored >= std::min<long long>(full, static_cast<long long>(needed) + reach);
    };
    if (rows > mask.height() || columns > mask.width() || !holds(mask.width(), full_width, columns) ||
        !holds(mask.height(), full_height, rows))
        throw std::invalid_argument("the mask does not hold what the glow depends on");
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = scaled_value(static_cast<std::uint8_t>(v), factor);
    auto raise = [&](int y, const std::uint8_t* row) {
        std::uint8_t* target = mask.row(y);
        for (int x = 0; x < wanted[y]; ++x) target[x] = std::max(target[x], table[row[x]]);
    };
    if (!(deviation >= kDirectBelow)) {
        // The sampled kernel reads no further than the reach, so the stored
        // part's own edges never touch the wanted values.
        const Mask glow = gaussian_blur(mask, deviation);
        for (int y = 0; y < rows; ++y) raise(y, glow.row(y));
        return;
    }
    // Each blurred row is complete before its mask row changes: the blur
    // reads the mask only while gathering the columns, before any row is emitted.
    box_blur_rows(mask, full_width, full_height, wanted, box_for(deviation), raise);
}

}  // namespace tessiva
