#include "imaging/blur.h"

#include "imaging/rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessiva {

namespace {

constexpr int kPasses = 4;
// Below this deviation boxes are too coarse to resemble a Gaussian, and the
// sampled kernel (at most 41 taps) is as cheap as the boxes.
constexpr double kDirectBelow = 5.0;

// One extended box: weight 1 on [-radius, radius], `edge` on +-(radius + 1).
struct ExtendedBox {
    int radius = 0;
    double edge = 0;
    double norm = 1;
};

ExtendedBox box_for(double deviation) {
    const double variance = deviation * deviation / kPasses;
    // Largest plain box whose variance r(r+1)/3 does not exceed the target.
    int r = static_cast<int>(std::floor(0.5 * std::sqrt(12.0 * variance + 1.0) - 0.5));
    while (r > 0 && r * (r + 1) / 3.0 > variance) --r;
    while ((r + 1) * (r + 2) / 3.0 <= variance) ++r;
    const double n = 2.0 * r + 1.0;
    // Solve variance(r, edge) = target for the end weight.
    const double edge = n * (r * (r + 1) / 3.0 - variance) / (2.0 * (variance - (r + 1.0) * (r + 1.0)));
    return {r, edge, 1.0 / (n + 2.0 * edge)};
}

// Box passes along `length` positions of `lanes` independent signals stored
// position-major ([position][lane]), so the inner loop runs across lanes and
// vectorises. The buffers are small enough to stay in cache for all passes.
void blur_lanes(std::vector<float>& data, std::vector<float>& spare, int length, int lanes, const ExtendedBox& box,
                std::vector<float>& sums) {
    const int r = box.radius;
    const float norm = static_cast<float>(box.norm), edge = static_cast<float>(box.edge);
    spare.resize(data.size());
    sums.resize(static_cast<std::size_t>(lanes));
    for (int pass = 0; pass < kPasses; ++pass) {
        const float* in = data.data();
        auto at = [&](int p) { return in + static_cast<std::size_t>(std::clamp(p, 0, length - 1)) * lanes; };
        float* __restrict sum = sums.data();
        std::fill(sum, sum + lanes, 0.0f);
        for (int k = -r; k <= r; ++k) {
            const float* __restrict s = at(k);
            for (int l = 0; l < lanes; ++l) sum[l] += s[l];
        }
        for (int p = 0; p < length; ++p) {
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

void box_blur(std::vector<float>& image, int width, int height, const ExtendedBox& box) {
    constexpr int kStrip = 64;
    std::vector<float> lanes_data, spare, sums;
    // Down the columns, a strip of columns at a time.
    for (int x0 = 0; x0 < width; x0 += kStrip) {
        const int n = std::min(kStrip, width - x0);
        lanes_data.resize(static_cast<std::size_t>(height) * n);
        for (int y = 0; y < height; ++y)
            std::copy_n(image.data() + static_cast<std::size_t>(y) * width + x0, n, lanes_data.data() + static_cast<std::size_t>(y) * n);
        blur_lanes(lanes_data, spare, height, n, box, sums);
        for (int y = 0; y < height; ++y)
            std::copy_n(lanes_data.data() + static_cast<std::size_t>(y) * n, n, image.data() + static_cast<std::size_t>(y) * width + x0);
    }
    // Along the rows, a group of rows at a time, interleaved.
    constexpr int kRows = 16;
    for (int y0 = 0; y0 < height; y0 += kRows) {
        const int n = std::min(kRows, height - y0);
        lanes_data.resize(static_cast<std::size_t>(width) * n);
        for (int l = 0; l < n; ++l) {
            const float* row = image.data() + static_cast<std::size_t>(y0 + l) * width;
            for (int x = 0; x < width; ++x) lanes_data[static_cast<std::size_t>(x) * n + l] = row[x];
        }
        blur_lanes(lanes_data, spare, width, n, box, sums);
        for (int l = 0; l < n; ++l) {
            float* row = image.data() + static_cast<std::size_t>(y0 + l) * width;
            for (int x = 0; x < width; ++x) row[x] = lanes_data[static_cast<std::size_t>(x) * n + l];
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

Mask gaussian_blur(const Mask& mask, double deviation) {
    if (!(deviation > 0) || mask.empty()) return mask;
    const int w = mask.width(), h = mask.height();
    std::vector<float> work(mask.pixels().begin(), mask.pixels().end());
    if (deviation < kDirectBelow) {
        direct_blur(work, w, h, deviation);
    } else {
        box_blur(work, w, h, box_for(deviation));
    }
    Mask out(w, h);
    auto& dst = out.pixels();
    for (std::size_t i = 0; i < dst.size(); ++i) {
        dst[i] = to_byte(work[i]);
    }
    return out;
}

}  // namespace tessiva
