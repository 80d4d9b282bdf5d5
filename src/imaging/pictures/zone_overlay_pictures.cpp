#include "imaging/pictures/zone_overlay_pictures.h"

#include <algorithm>

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

OverlayMetrics overlay_metrics(const OverlayStyle& style, double scale) {
    return {std::max(1, round_even_int(style.border_width * scale)),
            std::max(0, round_even_int(style.corner_radius * scale))};
}

int zone_radius(int radius, const Rect& zone) {
    return std::min(radius, std::max(0, round_even_int(std::min(zone.w, zone.h) / 2)));
}

namespace {

struct Shape {
    Corners box;
    double radius = 0;
};

// Filled, outlined rounded rectangles drawn one after another over a
// background, as runs: each row is the background with the row's runs of
// every shape painted over it in drawing order. A row whose runs are those
// of the row above (the straight sides of the shapes) shares that row's runs.
RunLengthImage painted(int width, int height, Rgba background, const std::vector<Shape>& shapes, Rgba fill,
                       Rgba outline, double outline_width) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<ShapeRun> runs;
    for (const Shape& shape : shapes) {
        const std::vector<ShapeRun> more = rounded_rectangle_runs(width, height, shape.box, shape.radius, true, true,
                                                                  outline_width);
        runs.insert(runs.end(), more.begin(), more.end());
    }
    // The runs of each row, still in drawing order.
    std::vector<std::size_t> row_start(static_cast<std::size_t>(height) + 1, 0);
    for (const ShapeRun& run : runs) ++row_start[static_cast<std::size_t>(run.y) + 1];
    for (int y = 0; y < height; ++y) row_start[y + 1] += row_start[y];
    std::vector<ShapeRun> by_row(runs.size());
    std::vector<std::size_t> next(row_start.begin(), row_start.end() - 1);
    for (const ShapeRun& run : runs) by_row[next[static_cast<std::size_t>(run.y)]++] = run;

    auto same_runs = [&](int y) {
        const std::size_t a = row_start[y - 1], n = row_start[y] - a, b = row_start[y];
        if (row_start[y + 1] - b != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const ShapeRun &p = by_row[a + i], &q = by_row[b + i];
            if (p.first != q.first || p.last != q.last || p.part != q.part) return false;
        }
        return true;
    };
    const RunLengthImage::Row plain = width > 0 ? RunLengthImage::Row{{0, background}} : RunLengthImage::Row{};
    std::vector<RunLengthImage::Row> distinct;
    std::vector<int> row_of(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        if (y > 0 && same_runs(y)) {
            row_of[y] = row_of[y - 1];
            continue;
        }
        RunLengthImage::Row row = plain;
        for (std::size_t i = row_start[y]; i < row_start[y + 1]; ++i) {
            const ShapeRun& run = by_row[i];
            RunLengthImage::paint_row(row, width, run.first, run.last, run.part == ShapePart::fill ? fill : outline);
        }
        row_of[y] = static_cast<int>(distinct.size());
        distinct.push_back(std::move(row));
    }
    return RunLengthImage(width, std::move(distinct), std::move(row_of));
}

}  // namespace

RunLengthImage overlay_base_runs(const DisplayRecord& display, const std::vector<Rect>& zones,
                                 const OverlayStyle& style, double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const Rect& s = display.screen;
    std::vector<Shape> shapes;
    shapes.reserve(zones.size());
    for (const Rect& r : zones) {
        shapes.push_back({Corners{round_even(r.x - s.x), round_even(r.y - s.y), round_even(r.right() - s.x) - 1,
                                  round_even(r.bottom() - s.y) - 1},
                          static_cast<double>(zone_radius(m.radius, r))});
    }
    return painted(round_even_int(s.w), round_even_int(s.h), Rgba(style.shade, alpha_from_percent(style.shade_opacity)),
                   shapes, Rgba(style.fill, alpha_from_percent(style.fill_opacity)), Rgba(style.border, 255),
                   m.outline_width);
}

Image overlay_base_image(const DisplayRecord& display, const std::vector<Rect>& zones, const OverlayStyle& style,
                         double scale) {
    return overlay_base_runs(display, zones, style, scale).expand();
}

RunLengthImage overlay_hover_runs(const Rect& zone, const OverlayStyle& style, double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const int w = round_even_int(zone.w), h = round_even_int(zone.h);
    return painted(w, h, Rgba{}, {Shape{Corners{0, 0, w - 1.0, h - 1.0}, static_cast<double>(zone_radius(m.radius, zone))}},
                   Rgba(style.fill, 64), Rgba(style.border, 255), m.outline_width + 1);
}

Image overlay_hover_image(const Rect& zone, const OverlayStyle& style, double scale) {
    return overlay_hover_runs(zone, style, scale).expand();
}

}  // namespace tessiva
