#include "imaging/raster/resample.h"

#include "imaging/raster/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace tessiva {

namespace {

double sinc(double x) {
    if (x == 0) return 1;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos(double x) {
    return (x > -3 && x < 3) ? sinc(x) * sinc(x / 3) : 0;
}

double box(double x) {
    return (x >= -0.5 && x < 0.5) ? 1 : 0;
}

// The taps of one output coordinate: the first source index and one weight
// per source index from there on.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> taps_for(int in_size, int out_size, Filter filter) {
    const double scale = static_cast<double>(in_size) / out_size;
    const double stretch = std::max(scale, 1.0);
    const double base_support = filter == Filter::lanczos ? 3.0 : 0.5;
    const double support = base_support * stretch;
    std::vector<Taps> result(static_cast<std::size_t>(out_size));
    // Filter arguments of the previous output with a weighted window: the
    // same arguments give the same weights, which saves the sines.
    std::vector<double> xs, previous_xs;
    const Taps* previous = nullptr;
    for (int i = 0; i < out_size; ++i) {
        const double center = (i + 0.5) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(center - support + 0.5)));
        const int hi = std::min(in_size, static_cast<int>(std::floor(center + support + 0.5)));
        Taps& t = result[static_cast<std::size_t>(i)];
        t.first = lo;
        xs.clear();
        for (int k = lo; k < hi; ++k) xs.push_back((k - center + 0.5) / stretch);
        if (previous && xs == previous_xs) {
            t.weights = previous->weights;
            continue;
        }
        double total = 0;
        std::vector<double> w;
        for (double x : xs) {
            const double v = filter == Filter::lanczos ? lanczos(x) : box(x);
            w.push_back(v);
            total += v;
        }
        if (total == 0) {
            // Only when rounding leaves a window without weight: take the nearest pixel.
            t.first = std::clamp(static_cast<int>(center), 0, in_size - 1);
            t.weights = {1.0f};
            previous = nullptr;
            continue;
        }
        for (double v : w) t.weights.push_back(static_cast<float>(v / total));
        previous = &t;
        previous_xs.swap(xs);
    }
    return result;
}

// Separable filtering of an interleaved float raster with `channels` values
// per pixel. Identical rows are filtered once; output rows whose whole window
// lies in a run of identical rows are copies of it, which keeps large
// uniform areas (the middle of wide surfaces) cheap.
template <int channels>
std::vector<float> filter_planes(const std::vector<float>& in, int in_w, int in_h, int out_w, int out_h,
                                 Filter filter) {
    const std::size_t in_stride = static_cast<std::size_t>(in_w) * channels;
    const std::size_t out_stride = static_cast<std::size_t>(out_w) * channels;

    // Horizontal.
    std::vector<float> mid(static_cast<std::size_t>(in_h) * out_stride);
    std::vector<int> run_id(static_cast<std::size_t>(in_h));
    const auto htaps = taps_for(in_w, out_w, filter);
    for (int y = 0; y < in_h; ++y) {
        const float* src = in.data() + y * in_stride;
        float* dst = mid.data() + y * out_stride;
        if (y > 0 && std::memcmp(src, src - in_stride, in_stride * sizeof(float)) == 0) {
            std::memcpy(dst, dst - out_stride, out_stride * sizeof(float));
            run_id[y] = run_id[y - 1];
            continue;
        }
        run_id[y] = y;
        for (int x = 0; x < out_w; ++x) {
            const Taps& t = htaps[static_cast<std::size_t>(x)];
            const float* s = src + static_cast<std::size_t>(t.first) * channels;
            float acc[channels] = {};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const float wgt = t.weights[k];
                for (int c = 0; c < channels; ++c) acc[c] += wgt * s[k * channels + c];
            }
            for (int c = 0; c < channels; ++c) dst[x * channels + c] = acc[c];
        }
    }

    // Vertical.
    std::vector<float> out(static_cast<std::size_t>(out_h) * out_stride);
    const auto vtaps = taps_for(in_h, out_h, filter);
    for (int y = 0; y < out_h; ++y) {
        const Taps& t = vtaps[static_cast<std::size_t>(y)];
        float* dst = out.data() + y * out_stride;
        const int last = t.first + static_cast<int>(t.weights.size()) - 1;
        if (run_id[t.first] == run_id[last]) {
            // Runs are contiguous, so the whole window holds one row's values.
            std::memcpy(dst, mid.data() + t.first * out_stride, out_stride * sizeof(float));
            continue;
        }
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
            const float wgt = t.weights[k];
            const float* s = mid.data() + (t.first + k) * out_stride;
            for (std::size_t i = 0; i < out_stride; ++i) dst[i] += wgt * s[i];
        }
    }
    return out;
}

// RGBA filtering works on premultiplied floats.
std::array<float, 4> premultiplied(Rgba p) {
    const float a = p.a / 255.0f;
    return {p.r * a, p.g * a, p.b * a, static_cast<float>(p.a)};
}

Rgba from_premultiplied(const float* v) {
    const float a = std::clamp(v[3], 0.0f, 255.0f);
    const std::uint8_t a8 = to_byte(a);
    if (a8 == 0) return Rgba{};  // fully transparent pixels carry no colour
    const float unpremultiply = 255.0f / a;
    return Rgba(to_byte(v[0] * unpremultiply), to_byte(v[1] * unpremultiply), to_byte(v[2] * unpremultiply), a8);
}

// A run of equal premultiplied pixels, columns first .. end - 1.
struct PlaneRun {
    int first = 0, end = 0;
    std::array<float, 4> value{};
    friend bool operator==(const PlaneRun&, const PlaneRun&) = default;
};
using PlaneRow = std::vector<PlaneRun>;

// Runs of a row with neighbours of equal value merged, so that two rows are
// equal exactly when their pixels are.
PlaneRow plane_row(const RunLengthImage::Row& runs, int width) {
    PlaneRow row;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int end = i + 1 < runs.size() ? runs[i + 1].first : width;
        const auto value = premultiplied(runs[i].pixel);
        if (!row.empty() && row.back().value == value) {
            row.back().end = end;
        } else {
            row.push_back({runs[i].first, end, value});
        }
    }
    return row;
}

// The horizontal pass over one row given as runs: the same sums as
// filter_planes, but an output pixel whose window lies in one run, with the
// same taps as its left neighbour from that run, is a copy of it.
std::vector<float> filter_runs(const PlaneRow& runs, const std::vector<Taps>& taps,
                               const std::vector<bool>& same_taps_as_previous) {
    const int out_w = static_cast<int>(taps.size());
    std::vector<float> out(static_cast<std::size_t>(out_w) * 4);
    std::size_t r = 0;
    int single_x = -1;  // the last output pixel computed from a single run
    std::size_t single_run = 0;
    for (int x = 0; x < out_w; ++x) {
        const Taps& t = taps[static_cast<std::size_t>(x)];
        const int n = static_cast<int>(t.weights.size());
        const int last = t.first + n - 1;
        while (runs[r].end <= t.first) ++r;
        float* dst = out.data() + static_cast<std::size_t>(x) * 4;
        float acc[4] = {};
        if (last < runs[r].end) {
            if (single_x == x - 1 && single_run == r && same_taps_as_previous[static_cast<std::size_t>(x)]) {
                std::copy_n(dst - 4, 4, dst);
                single_x = x;
                continue;
            }
            const auto& v = runs[r].value;
            for (int k = 0; k < n; ++k) {
                const float wgt = t.weights[static_cast<std::size_t>(k)];
                for (int c = 0; c < 4; ++c) acc[c] += wgt * v[c];
            }
            single_x = x;
            single_run = r;
        } else {
            std::size_t q = r;
            for (int k = 0; k < n; ++k) {
                while (runs[q].end <= t.first + k) ++q;
                const float wgt = t.weights[static_cast<std::size_t>(k)];
                for (int c = 0; c < 4; ++c) acc[c] += wgt * runs[q].value[c];
            }
        }
        std::copy_n(acc, 4, dst);
    }
    return out;
}

// Columns where a filtered row differs from the column before.
std::vector<int> changes_of(const std::vector<float>& row) {
    std::vector<int> changes;
    for (std::size_t x = 1; x * 4 < row.size(); ++x) {
        if (!std::equal(row.begin() + (x - 1) * 4, row.begin() + x * 4, row.begin() + x * 4)) {
            changes.push_back(static_cast<int>(x));
        }
    }
    return changes;
}

template <class Pixel>
Raster<Pixel> nearest(const Raster<Pixel>& in, int width, int height) {
    Raster<Pixel> out(width, height);
    const double sx = static_cast<double>(in.width()) / width, sy = static_cast<double>(in.height()) / height;
    std::vector<int> xs(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) xs[x] = std::min(in.width() - 1, static_cast<int>((x + 0.5) * sx));
    for (int y = 0; y < height; ++y) {
        const Pixel* s = in.row(std::min(in.height() - 1, static_cast<int>((y + 0.5) * sy)));
        Pixel* d = out.row(y);
        for (int x = 0; x < width; ++x) d[x] = s[xs[x]];
    }
    return out;
}


}  // namespace

Image resize(const Image& image, int width, int height, Filter filter) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (image.empty()) return Image(width, height);
    if (width == image.width() && height == image.height()) return image;
    if (filter == Filter::nearest) return nearest(image, width, height);

    std::vector<float> planes(image.pixels().size() * 4);
    for (std::size_t i = 0; i < image.pixels().size(); ++i) {
        std::ranges::copy(premultiplied(image.pixels()[i]), planes.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    const auto out = filter_planes<4>(planes, image.width(), image.height(), width, height, filter);
    Image result(width, height);
    for (std::size_t i = 0; i < result.pixels().size(); ++i) result.pixels()[i] = from_premultiplied(&out[i * 4]);
    return result;
}

Image resize(const RunLengthImage& image, int width, int height, Filter filter) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int in_w = image.width(), in_h = image.height();
    if (in_w == 0 || in_h == 0) return Image(width, height);
    if ((width == in_w && height == in_h) || filter == Filter::nearest) {
        return resize(image.expand(), width, height, filter);
    }

    // Rows equal to the row above share its id (and its filtered values).
    std::vector<PlaneRow> rows(static_cast<std::size_t>(in_h));
    std::vector<int> row_id(static_cast<std::size_t>(in_h));
    for (int y = 0; y < in_h; ++y) {
        rows[y] = plane_row(image.row(y), in_w);
        row_id[y] = (y > 0 && rows[y] == rows[y - 1]) ? row_id[y - 1] : y;
    }

    const auto htaps = taps_for(in_w, width, filter);
    std::vector<bool> same_taps(htaps.size(), false);
    for (std::size_t x = 1; x < htaps.size(); ++x) same_taps[x] = htaps[x].weights == htaps[x - 1].weights;
    std::vector<std::vector<float>> filtered(static_cast<std::size_t>(in_h));
    std::vector<std::vector<int>> changes(static_cast<std::size_t>(in_h));
    for (int y = 0; y < in_h; ++y) {
        if (row_id[y] != y) continue;
        filtered[y] = filter_runs(rows[y], htaps, same_taps);
        changes[y] = changes_of(filtered[y]);
    }

    // Vertical pass, one sum per stretch of columns whose inputs are all
    // equal; rows copied from the same filtered row are converted once.
    Image result(width, height);
    const auto vtaps = taps_for(in_h, height, filter);
    int previous_source = -1;
    std::vector<int> ids, cuts;
    for (int y = 0; y < height; ++y) {
        const Taps& t = vtaps[static_cast<std::size_t>(y)];
        const int n = static_cast<int>(t.weights.size());
        Rgba* dst = result.row(y);
        if (row_id[t.first] == row_id[t.first + n - 1]) {
            const int source = row_id[t.first];
            if (source == previous_source) {
                std::copy_n(result.row(y - 1), width, dst);
                continue;
            }
            previous_source = source;
            cuts = changes[source];
            cuts.push_back(width);
            int start = 0;
            for (int cut : cuts) {
                std::fill(dst + start, dst + cut, from_premultiplied(&filtered[source][static_cast<std::size_t>(start) * 4]));
                start = cut;
            }
            continue;
        }
        previous_source = -1;
        ids.clear();
        cuts.clear();
        for (int k = 0; k < n; ++k) {
            const int id = row_id[t.first + k];
            if (ids.empty() || ids.back() != id) {
                ids.push_back(id);
                cuts.insert(cuts.end(), changes[id].begin(), changes[id].end());
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        cuts.push_back(width);
        int start = 0;
        for (int cut : cuts) {
            float acc[4] = {};
            for (int k = 0; k < n; ++k) {
                const float wgt = t.weights[static_cast<std::size_t>(k)];
                const float* s = &filtered[row_id[t.first + k]][static_cast<std::size_t>(start) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += wgt * s[c];
            }
            std::fill(dst + start, dst + cut, from_premultiplied(acc));
            start = cut;
        }
    }
    return result;
}

Mask resize(const Mask& mask, int width, int height, Filter filter) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (mask.empty()) return Mask(width, height);
    if (width == mask.width() && height == mask.height()) return mask;
    if (filter == Filter::nearest) return nearest(mask, width, height);
    if (filter == Filter::box && mask.width() == 2 * width && mask.height() == 2 * height) {
        // Halving: every tap weighs exactly 1/2 and all sums of bytes are
        // exact in float, so the filter is the rounded mean of each block.
        Mask result(width, height);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* top = mask.row(2 * y);
            const std::uint8_t* bottom = mask.row(2 * y + 1);
            std::uint8_t* dst = result.row(y);
            for (int x = 0; x < width; ++x) {
                const int sum = top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1];
                dst[x] = static_cast<std::uint8_t>((sum + 2) >> 2);
            }
        }
        return result;
    }
    const std::vector<float> plane(mask.pixels().begin(), mask.pixels().end());
    const auto out = filter_planes<1>(plane, mask.width(), mask.height(), width, height, filter);
    Mask result(width, height);
    for (std::size_t i = 0; i < out.size(); ++i) result.pixels()[i] = to_byte(out[i]);
    return result;
}

}  // namespace tessiva
