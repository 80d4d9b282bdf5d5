/*
 * Scales images and masks to a new size. Both resize functions first settle empty input, an
 * unchanged size and nearest sampling, and otherwise convert the pixels to floats for
 * filter_planes. That runs a horizontal pass and then a vertical one, each using per-coordinate
 * weights from taps_for, and the result is rounded back to bytes. Images are multiplied by their
 * alpha before filtering and divided by it afterwards; masks have a single channel and skip that
 * step.
 */
#include "imaging/resample.h"

#include "imaging/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace tessiva {

namespace {

double sinc(double x) {
    // The limit at 0, where the formula below would divide zero by zero.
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

// Builds the weights for one axis; both passes of filter_planes use it. Each output pixel's centre
// is mapped into source coordinates and the source pixels around it are weighted by their
// distance. Going from 4 to 2 with the box filter, scale and stretch are 2 and support is 1;
// output 0 has its centre at 1, reads sources 0 and 1, and gives each a weight of 0.5.
std::vector<Taps> taps_for(int in_size, int out_size, Filter filter) {
    const double scale = static_cast<double>(in_size) / out_size;
    // When shrinking, the filter widens with the scale so that skipped source pixels still
    // contribute. When enlarging it keeps its natural width.
    const double stretch = std::max(scale, 1.0);
    const double base_support = filter == Filter::lanczos ? 3.0 : 0.5;
    const double support = base_support * stretch;
    std::vector<Taps> result(static_cast<std::size_t>(out_size));
    for (int i = 0; i < out_size; ++i) {
        const double center = (i + 0.5) * scale;
        // Clipping to the source shortens the windows near the borders; dividing by the total
        // further down makes up for the lost weight.
        const int lo = std::max(0, static_cast<int>(std::floor(center - support + 0.5)));
        const int hi = std::min(in_size, static_cast<int>(std::floor(center + support + 0.5)));
        Taps& t = result[static_cast<std::size_t>(i)];
        t.first = lo;
        double total = 0;
        std::vector<double> w;
        for (int k = lo; k < hi; ++k) {
            const double x = (k - center + 0.5) / stretch;
            const double v = filter == Filter::lanczos ? lanczos(x) : box(x);
            w.push_back(v);
            total += v;
        }
        if (total == 0) {
            // Only when rounding leaves a window without weight: take the nearest pixel.
            t.first = std::clamp(static_cast<int>(center), 0, in_size - 1);
            t.weights = {1.0f};
            continue;
        }
        // Weights add up to 1 apart from float rounding, so a uniform area keeps its value. The
        // row copy in the vertical pass of filter_planes depends on this.
        for (double v : w) t.weights.push_back(static_cast<float>(v / total));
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
    // For each source row, the index of the first row in its run of identical rows. Rows holding
    // 5, 5, 5, 8 get the ids 0, 0, 0, 3.
    std::vector<int> run_id(static_cast<std::size_t>(in_h));
    const auto htaps = taps_for(in_w, out_w, filter);
    for (int y = 0; y < in_h; ++y) {
        const float* src = in.data() + y * in_stride;
        float* dst = mid.data() + y * out_stride;
        // Equal source rows filter to equal results, so the previous filtered row is copied. The
        // comparison is bitwise and looks only at the direct neighbour, so equal rows further
        // apart are filtered again.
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
        // The window holds at least one weight, as taps_for falls back to a single tap, so last is
        // never before t.first.
        const int last = t.first + static_cast<int>(t.weights.size()) - 1;
        if (run_id[t.first] == run_id[last]) {
            // Runs are contiguous, so the whole window holds one row's values.
            std::memcpy(dst, mid.data() + t.first * out_stride, out_stride * sizeof(float));
            continue;
        }
        // out starts zeroed, so the weighted rows can be summed straight into dst. Going row by
        // row reads memory in sequence instead of jumping down columns.
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
            const float wgt = t.weights[k];
            const float* s = mid.data() + (t.first + k) * out_stride;
            for (std::size_t i = 0; i < out_stride; ++i) dst[i] += wgt * s[i];
        }
    }
    return out;
}

template <class Pixel>
Raster<Pixel> nearest(const Raster<Pixel>& in, int width, int height) {
    Raster<Pixel> out(width, height);
    const double sx = static_cast<double>(in.width()) / width, sy = static_cast<double>(in.height()) / height;
    std::vector<int> xs(static_cast<std::size_t>(width));
    // Samples at the output pixel's centre: from 4 to 2 columns, output 0 reads int(0.5 * 2) = 1
    // and output 1 reads 3. The min guards against rounding that lands on the width itself.
    // Columns are worked out once and shared by the rows.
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
    // An unchanged size returns the pixels as they are, without a trip through float rounding.
    if (width == image.width() && height == image.height()) return image;
    if (filter == Filter::nearest) return nearest(image, width, height);

    std::vector<float> planes(image.pixels().size() * 4);
    for (std::size_t i = 0; i < image.pixels().size(); ++i) {
        const Rgba& p = image.pixels()[i];
        // Weighting colour by alpha keeps the hidden colour of transparent pixels out of the
        // average. Opaque red beside transparent black averages to red 127.5 and alpha 127.5;
        // dividing the alpha back out restores red 255 instead of a dark fringe.
        const float a = p.a / 255.0f;
        planes[i * 4 + 0] = p.r * a;
        planes[i * 4 + 1] = p.g * a;
        planes[i * 4 + 2] = p.b * a;
        planes[i * 4 + 3] = p.a;
    }
    const auto out = filter_planes<4>(planes, image.width(), image.height(), width, height, filter);
    Image result(width, height);
    for (std::size_t i = 0; i < result.pixels().size(); ++i) {
        // The Lanczos filter has negative lobes and can overshoot, so alpha is brought into range
        // before it serves as a divisor.
        const float a = std::clamp(out[i * 4 + 3], 0.0f, 255.0f);
        const std::uint8_t a8 = to_byte(a);
        if (a8 == 0) continue;  // fully transparent pixels carry no colour
        const float unpremultiply = 255.0f / a;
        result.pixels()[i] = Rgba(to_byte(out[i * 4 + 0] * unpremultiply), to_byte(out[i * 4 + 1] * unpremultiply),
                                  to_byte(out[i * 4 + 2] * unpremultiply), a8);
    }
    return result;
}

Mask resize(const Mask& mask, int width, int height, Filter filter) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (mask.empty()) return Mask(width, height);
    if (width == mask.width() && height == mask.height()) return mask;
    if (filter == Filter::nearest) return nearest(mask, width, height);
    // Mask values are filtered directly, having no colour that would need weighting.
    const std::vector<float> plane(mask.pixels().begin(), mask.pixels().end());
    const auto out = filter_planes<1>(plane, mask.width(), mask.height(), width, height, filter);
    Mask result(width, height);
    for (std::size_t i = 0; i < out.size(); ++i) result.pixels()[i] = to_byte(out[i]);
    return result;
}

}  // namespace tessiva
