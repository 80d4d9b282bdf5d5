#include "imaging/pictures/rounded_surface.h"

#include <algorithm>
#include <cmath>

#include "imaging/raster/resample.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

namespace {

// Truncation that tolerates values outside int's range.
int truncated_size(double v) {
    if (!(v > 2)) return 2;
    return static_cast<int>(std::min(v, 1.0e6));
}

}  // namespace

Image _draw_surface(const SurfaceKey& key) {
    const int width = truncated_size(key.width);
    const int height = truncated_size(key.height);
    const Rgba background = key.backdrop ? Rgba(*key.backdrop, 255) : Rgba(0, 0, 0, 0);
    // The 3x canvas is a few flat shapes: kept as runs of equal pixels, so
    // drawing and reducing cost little more than the rows that differ.
    RunLengthImage canvas(3 * width, 3 * height, background);
    if (width > 2 && height > 2) {
        const double wanted = std::isnan(key.radius) ? 0.0 : key.radius;
        const double radius = std::max(0.0, std::min({wanted, (width - 2) / 2.0, (height - 2) / 2.0}));
        const Rgba fill(key.surface, 255), outline(key.edge, 255);
        const Corners box{3, 3, 3.0 * (width - 1) - 1, 3.0 * (height - 1) - 1};
        for (const ShapeRun& run : rounded_rectangle_runs(canvas.width(), canvas.height(), box, 3 * radius, true,
                                                          true, key.focused ? 6 : 3)) {
            canvas.paint(run.y, run.first, run.last, run.part == ShapePart::fill ? fill : outline);
        }
    }
    return resize(canvas, width, height, Filter::lanczos);
}

std::shared_ptr<const Image> SurfaceCache::get(const SurfaceKey& key) {
    // NaN radii stay out of the map: they would break its ordering.
    if (!(key.width <= kMaxWidth && key.height <= kMaxHeight) || std::isnan(key.radius)) {
        ++draws_;
        return std::make_shared<const Image>(_draw_surface(key));
    }
    if (auto found = entries_.find(key); found != entries_.end()) {
        ++hits_;
        order_.splice(order_.begin(), order_, found->second.position);
        return found->second.image;
    }
    ++draws_;
    auto image = std::make_shared<const Image>(_draw_surface(key));
    order_.push_front(key);
    entries_.emplace(key, Entry{image, order_.begin()});
    if (order_.size() > kCapacity) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
    return image;
}

std::shared_ptr<const Image> rounded_surface(SurfaceCache& cache, double width, double height, double radius,
                                             Rgb surface, std::optional<Rgb> backdrop, Rgb edge, bool focused) {
    return cache.get(SurfaceKey{width, height, radius, surface, backdrop, edge, focused});
}

}  // namespace tessiva
