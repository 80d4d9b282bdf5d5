#include "imaging/raster/blur.h"
#include "imaging/raster/blur_boxes.h"
#include "imaging/raster/blur_lanes.h"

#include "imaging/raster/raster_ops.h"
#include "imaging/raster/bands.h"
#include "imaging/raster/rounding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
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

// Below this deviation the sampled kernel (at most 17 taps) costs no more
// than the boxes, which from 2 up stay within a few levels of a Gaussian (see
// blur.h) at a cost that does not grow with the deviation. Below 2 they would
// not: at deviation 1 four boxes leave over 5 levels on a thin ring.
constexpr double kDirectBelow = 2.0;

// kLanes independent signals of `length` positions stored position-major
// (see blur_lanes.h). A filter computes only the first `wanted` positions of
// its last pass, and each earlier pass only as far as the next one reads;
// `data` must hold the first min(length, wanted + reach) positions, positions
// beyond `length` repeating the last one. Afterwards `data` is at least as
// large as before, unless `into` is given: then the last pass writes its
// positions there instead. The buffers stay in cache for all passes.
struct Lanes {
    std::vector<float> data, spare;
};

// kBoxPasses extended boxes. The running sums start at position 0 either
// way, so the positions computed come out exactly as with all of them.
struct BoxFilter {
    ExtendedBox box;

    void operator()(Lanes& work, int length, int wanted, float* into = nullptr) const {
        const int r = box.radius;
        const float norm = static_cast<float>(box.norm), edge = static_cast<float>(box.edge);
        work.spare.resize(work.data.size());
        for (int pass = 0; pass < kBoxPasses; ++pass) {
            const int computed =
                std::min<long long>(length, wanted + static_cast<long long>(kBoxPasses - 1 - pass) * (r + 1));
            const float* in = work.data.data();
            auto at = [&](int p) { return in + static_cast<std::size_t>(std::clamp(p, 0, length - 1)) * kLanes; };
            LaneSet sum = {};
            for (int k = -r; k <= r; ++k) sum += load_lanes(at(k));
            const bool last = pass == kBoxPasses - 1 && into != nullptr;
            float* out = last ? into : work.spare.data();
            for (int p = 0; p < computed; ++p) {
                const LaneSet before = load_lanes(at(p - r - 1)), after = load_lanes(at(p + r + 1));
                store_lanes(out + static_cast<std::size_t>(p) * kLanes, (sum + edge * (before + after)) * norm);
                sum += after - load_lanes(at(p - r));
            }
            if (!last) work.data.swap(work.spare);
        }
    }
};

// One convolution with the Gaussian sampled out to 4 deviations, the taps on
// either side of the centre added before they are weighted.
struct KernelFilter {
    int reach = 0;
    std::vector<float> weights;  // weights[k] for k in 0 .. reach

    explicit KernelFilter(double deviation) : reach(static_cast<int>(std::ceil(4 * deviation))) {
        weights.resize(static_cast<std::size_t>(reach + 1));
        double total = 0;
        for (int k = -reach; k <= reach; ++k) total += std::exp(-(k * k) / (2 * deviation * deviation));
        for (int k = 0; k <= reach; ++k)
            weights[k] = static_cast<float>(std::exp(-(k * k) / (2 * deviation * deviation)) / total);
    }

    void operator()(Lanes& work, int length, int wanted, float* into = nullptr) const {
        const int computed = std::min(length, wanted);
        work.spare.resize(std::max(work.data.size(), static_cast<std::size_t>(computed) * kLanes));
        float* out = into != nullptr ? into : work.spare.data();
        const float* in = work.data.data();
        auto at = [&](int p) { return in + static_cast<std::size_t>(std::clamp(p, 0, length - 1)) * kLanes; };
        for (int p = 0; p < computed; ++p) {
            LaneSet total = weights[0] * load_lanes(at(p));
            for (int k = 1; k <= reach; ++k) total += weights[k] * (load_lanes(at(p - k)) + load_lanes(at(p + k)));
            store_lanes(out + static_cast<std::size_t>(p) * kLanes, total);
        }
        if (into == nullptr) work.data.swap(work.spare);
    }
};

// A mask of a few distinct columns (a rectangle, say): each row after the
// column blur is the sum of those columns' indicator rows, each scaled by the
// row's value there. The filter is linear, so each indicator is blurred along
// the row once and every row is a sum of a few of them: its cost per pixel
// no longer depends on how many rows differ, which grows with the deviation.
// Float sums round a little differently from the lanes (at most 1 level, in a
// few pixels), so it serves only whole-mask blurs.
constexpr int kBasisColumns = 8;

template <class Filter, class Emit>
void blur_rows_by_basis(int width, int full_width, const std::vector<int>& wanted, const Filter& filter, int columns,
                        const std::vector<int>& column_of, const std::vector<int>& distinct_rows,
                        const float* blurred, Emit& emit) {
    const int widest = *std::max_element(wanted.begin(), wanted.end());
    Lanes basis;
    basis.data.assign(static_cast<std::size_t>(width) * kLanes, 0.0f);
    for (int x = 0; x < width; ++x) basis.data[static_cast<std::size_t>(x) * kLanes + column_of[x]] = 1.0f;
    filter(basis, full_width, widest);
    // Column-major, so a row's sum runs along contiguous positions.
    std::vector<float> blurred_indicator(static_cast<std::size_t>(columns) * widest);
    for (int k = 0; k < columns; ++k)
        for (int x = 0; x < widest; ++x)
            blurred_indicator[static_cast<std::size_t>(k) * widest + x] = basis.data[static_cast<std::size_t>(x) * kLanes + k];
    const int distinct_count = static_cast<int>(distinct_rows.size()) - 1;
    in_bands(distinct_count, static_cast<std::size_t>(distinct_count) * widest, [&](int first, int last) {
        std::vector<float> sum(static_cast<std::size_t>(widest));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
        for (int i = first; i < last; ++i) {
            const int row_wanted =
                *std::max_element(wanted.begin() + distinct_rows[i], wanted.begin() + distinct_rows[i + 1]);
            const float* values = blurred + static_cast<std::size_t>(distinct_rows[i]) * kLanes;
            float* __restrict total = sum.data();
            int shares[kBasisColumns], count = 0;  // the columns with a share in this row
            for (int k = 0; k < columns; ++k)
                if (values[k] != 0.0f) shares[count++] = k;
            auto indicator = [&](int k) { return blurred_indicator.data() + static_cast<std::size_t>(k) * widest; };
            // The first share is stored, not added to zeros; the last one is
            // added as the bytes are made.
            for (int j = 0; j + 1 < count; ++j) {
                const float value = values[shares[j]];
                const float* __restrict from = indicator(shares[j]);
                if (j == 0) {
                    for (int x = 0; x < row_wanted; ++x) total[x] = value * from[x];
                } else {
                    for (int x = 0; x < row_wanted; ++x) total[x] += value * from[x];
                }
            }
            if (count == 0)
                std::fill(bytes.begin(), bytes.begin() + row_wanted, std::uint8_t{0});
            else
                scaled_to_bytes(count > 1 ? total : nullptr, values[shares[count - 1]], indicator(shares[count - 1]),
                                row_wanted, bytes.data());
            for (int y = distinct_rows[i]; y < distinct_rows[i + 1]; ++y)
                emit(y, static_cast<const std::uint8_t*>(bytes.data()));
        }
    });
}

// The filter down the columns, then along the rows, of a mask that is the
// top-left part of one of full_width x full_height pixels (beyond the stored
// part only what the wanted values cannot depend on). emit(y, row) receives
// the blurred bytes of rows 0 .. wanted.size() - 1, of which the first
// wanted[y] are valid, each row once; a large mask is blurred in bands on
// several threads, so rows may come in any order and from several threads at
// once. The mask is only read before the first row is emitted. Its bytes
// become floats as they are gathered and bytes again as they are written
// back, so no full-size float copy of the mask is made for them.
enum class RowPass { lanes, basis_allowed };

template <class Filter, class Emit>
void blur_rows(const Mask& mask, int full_width, int full_height, const std::vector<int>& wanted, const Filter& filter,
               RowPass row_pass, Emit&& emit) {
    const int width = mask.width(), height = mask.height();
    const int rows = static_cast<int>(wanted.size());
    if (rows == 0) return;
    // A column equal to its left neighbour blurs to the same values, so each
    // run of equal columns (the straight middle of a shape) is blurred once.
    // Looking stops once every column differs (noise, a photo).
    std::vector<char> differs(static_cast<std::size_t>(width), 0);
    differs[0] = 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = mask.row(y);
        for (int x = 1; x < width; ++x) differs[x] |= static_cast<char>(row[x] != row[x - 1]);
        if (y % 32 == 31 && std::find(differs.begin(), differs.end(), 0) == differs.end()) break;
    }
    std::vector<int> distinct;                   // source column of each distinct column
    std::vector<int> column_of(differs.size());  // distinct column of each column
    for (int x = 0; x < width; ++x) {
        if (differs[x]) distinct.push_back(x);
        column_of[x] = static_cast<int>(distinct.size()) - 1;
    }
    const int columns = static_cast<int>(distinct.size());
    // The column blur's results strip by strip, as the filter leaves them:
    // strip s holds, for each row, its kLanes columns side by side.
    const int strips = (columns + kLanes - 1) / kLanes;
    const std::size_t strip_size = static_cast<std::size_t>(rows) * kLanes;
    std::unique_ptr<float[]> blurred(new float[strips * strip_size]);
    auto piece = [&](int strip, int y) {
        return blurred.get() + strip * strip_size + static_cast<std::size_t>(y) * kLanes;
    };

    // Down the columns, kLanes columns at a time. A last strip of fewer
    // repeats its last column in the spare lanes. kStrips strips side by side
    // are gathered together, so that each row's cache line is fetched once
    // rather than once per strip.
    constexpr int kStrips = 4;
    const int sets = (strips + kStrips - 1) / kStrips;
    in_bands(sets, static_cast<std::size_t>(columns) * height, [&](int first_set, int last_set) {
        Lanes work[kStrips];
        std::vector<float> spare;
        for (int set = first_set; set < last_set; ++set) {
            const int first_strip = set * kStrips, count = std::min(kStrips, strips - first_strip);
            int source[kStrips][kLanes];
            bool run[kStrips];
            int first_byte = 0, last_byte = 0;  // the set's first and last column
            for (int s = 0; s < count; ++s) {
                const int x0 = (first_strip + s) * kLanes, n = std::min(kLanes, columns - x0);
                for (int l = 0; l < kLanes; ++l) source[s][l] = distinct[x0 + std::min(l, n - 1)];
                // All columns distinct (a photo, noise): the strip is a run of the row.
                run[s] = n == kLanes && source[s][kLanes - 1] - source[s][0] == kLanes - 1;
                if (s == 0) first_byte = source[s][0];
                last_byte = source[s][kLanes - 1];
                work[s].data.resize(static_cast<std::size_t>(height) * kLanes);
            }
            // The rows are far apart in memory: each is asked for a few rows ahead.
            constexpr int kAhead = 16;
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* row = mask.row(y);
                if (y + kAhead < height) {
                    __builtin_prefetch(mask.row(y + kAhead) + first_byte);
                    __builtin_prefetch(mask.row(y + kAhead) + last_byte);
                }
                for (int s = 0; s < count; ++s) {
                    float* lane = work[s].data.data() + static_cast<std::size_t>(y) * kLanes;
                    if (run[s]) {
                        store_lanes(lane, load_byte_lanes(row + source[s][0]));
                    } else {
                        for (int l = 0; l < kLanes; ++l) lane[l] = row[source[s][l]];
                    }
                }
            }
            for (int s = 0; s < count; ++s) {
                work[s].spare.swap(spare);
                filter(work[s], full_height, rows, piece(first_strip + s, 0));
                work[s].spare.swap(spare);
            }
        }
    });

    // Along the rows. Rows equal to the row above (far from any edge, the
    // column blur leaves runs of them) blur to the same bytes, so only
    // distinct rows go through the filter, a group at a time, interleaved.
    auto same_rows = [&](int a, int b) {
        for (int s = 0; s < strips; ++s)
            if (!std::equal(piece(s, a), piece(s, a) + kLanes, piece(s, b))) return false;
        return true;
    };
    std::vector<int> distinct_rows;
    for (int y = 0; y < rows; ++y) {
        if (y == 0 || !same_rows(y, y - 1)) distinct_rows.push_back(y);
    }
    distinct_rows.push_back(rows);  // where the last one's repeats end
    const int distinct_count = static_cast<int>(distinct_rows.size()) - 1;
    if (row_pass == RowPass::basis_allowed && columns <= kBasisColumns && distinct_count > columns) {
        blur_rows_by_basis(width, full_width, wanted, filter, columns, column_of, distinct_rows, piece(0, 0), emit);
        return;
    }
    // kLanes distinct rows at a time; a last group of fewer repeats its
    // last row in the spare lanes.
    const int groups = (distinct_count + kLanes - 1) / kLanes;
    in_bands(groups, static_cast<std::size_t>(distinct_count) * width, [&](int first_group, int last_group) {
        Lanes work;
        // Rows of a mask with repeated columns are widened to every column first.
        std::vector<float> widened(columns == width ? 0 : static_cast<std::size_t>(width) * kLanes);
        std::vector<std::size_t> offset_of;  // of each column's value in a row's pieces
        if (columns != width)
            for (int x = 0; x < width; ++x)
                offset_of.push_back(column_of[x] / kLanes * strip_size + column_of[x] % kLanes);
        std::vector<float> finished(static_cast<std::size_t>(width) * kLanes);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
        const float* source[kLanes];
        float* result[kLanes];
        for (int l = 0; l < kLanes; ++l) result[l] = finished.data() + static_cast<std::size_t>(l) * width;
        for (int group = first_group; group < last_group; ++group) {
            const int g = group * kLanes, n = std::min(kLanes, distinct_count - g);
            // The most columns any row this group stands for wants.
            const int group_wanted =
                *std::max_element(wanted.begin() + distinct_rows[g], wanted.begin() + distinct_rows[g + n]);
            int row[kLanes];
            for (int l = 0; l < kLanes; ++l) row[l] = distinct_rows[g + std::min(l, n - 1)];
            // Positions past the width (the last strip's spare lanes) are
            // never read: the filter stops at the last column.
            work.data.resize(static_cast<std::size_t>(std::max(width, strips * kLanes)) * kLanes);
            if (columns == width) {
                for (int s = 0; s < strips; ++s) {
                    for (int l = 0; l < kLanes; ++l) source[l] = piece(s, row[l]);
                    interleave_block(source, work.data.data() + static_cast<std::size_t>(s) * kLanes * kLanes);
                }
            } else {
                for (int l = 0; l < kLanes; ++l) {
                    const float* pieces = piece(0, row[l]);
                    float* wide = widened.data() + static_cast<std::size_t>(l) * width;
                    for (int x = 0; x < width; ++x) wide[x] = pieces[offset_of[x]];
                    source[l] = wide;
                }
                interleave(source, width, work.data.data());
            }
            filter(work, full_width, group_wanted);
            deinterleave(work.data.data(), group_wanted, result);
            for (int l = 0; l < n; ++l) {
                floats_to_bytes(result[l], group_wanted, bytes.data());
                // This row, then the equal rows below it.
                for (int y = distinct_rows[g + l]; y < distinct_rows[g + l + 1]; ++y)
                    emit(y, static_cast<const std::uint8_t*>(bytes.data()));
            }
        }
    });
}

// Runs blur_rows with the filter the deviation takes.
template <class Emit>
void blur_rows(const Mask& mask, int full_width, int full_height, const std::vector<int>& wanted, double deviation,
               RowPass row_pass, Emit&& emit) {
    if (deviation >= kDirectBelow)
        blur_rows(mask, full_width, full_height, wanted, BoxFilter{box_for(deviation)}, row_pass, emit);
    else
        blur_rows(mask, full_width, full_height, wanted, KernelFilter(deviation), row_pass, emit);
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
    blur_rows(mask, w, h, std::vector<int>(static_cast<std::size_t>(h), w), deviation, RowPass::basis_allowed,
              [&](int y, const std::uint8_t* row) { std::copy_n(row, w, out.row(y)); });
    return out;
}

void add_glow(Mask& mask, double deviation, double factor) {
    add_glow_corner(mask, mask.width(), mask.height(),
                    std::vector<int>(static_cast<std::size_t>(mask.height()), mask.width()), deviation, factor);
}

void add_glow_corner(Mask& mask, int full_width, int full_height, const std::vector<int>& wanted, double deviation,
                     double factor) {
    if (mask.empty() || wanted.empty() || !(deviation > 0)) return;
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
    // Each blurred row is complete before its mask row changes: the blur
    // reads the mask only while gathering the columns, before any row is emitted.
    // The lanes only: a corner's glow must match the whole mask's bit for
    // bit, and the sums of blurred columns round differently from the lanes.
    blur_rows(mask, full_width, full_height, wanted, deviation, RowPass::lanes, raise);
}

}  // namespace tessiva
