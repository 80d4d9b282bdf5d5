#include "imaging/pictures/zone_span_picture.h"

#include <algorithm>

#include "imaging/raster/color.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

namespace {

// Alpha of the union's fill: under the lit zones' 64, so the zones stand out
// and the gaps between them read as part of one target.
constexpr int UNION_FILL_ALPHA = 28;

struct RowRun {
    int first, last;
    Rgba pixel;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

struct Paint {
    std::vector<ShapeRun> runs;
    Rgba fill, outline;
};

}  // namespace

RunLengthImage overlay_span_runs(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style,
                                 double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const int width = std::max(0, round_even_int(bounds.w)), height = std::max(0, round_even_int(bounds.h));
    std::vector<Paint> paints;
    paints.reserve(lit.size() + 1);
    paints.push_back({rounded_rectangle_runs(width, height, Corners{0, 0, width - 1.0, height - 1.0},
                                             zone_radius(m.radius, bounds), true, true, m.outline_width),
                      Rgba(style.fill, UNION_FILL_ALPHA), Rgba(style.border, 255)});
    for (const Rect& r : lit) {
        const Corners box{round_even(r.x), round_even(r.y), round_even(r.right()) - 1, round_even(r.bottom()) - 1};
        paints.push_back({rounded_rectangle_runs(width, height, box, zone_radius(m.radius, r), true, true,
                                                 m.outline_width + 1),
                          Rgba(style.fill, 64), Rgba(style.border, 255)});
    }
    // Each row's runs in painting order: shape by shape, each shape's runs as made.
    std::vector<std::vector<RowRun>> by_row(static_cast<std::size_t>(height));
    for (const Paint& paint : paints)
        for (const ShapeRun& run : paint.runs)
            by_row[static_cast<std::size_t>(run.y)].push_back(
                {run.first, run.last, run.part == ShapePart::fill ? paint.fill : paint.outline});
    const RunLengthImage::Row clear = width > 0 ? RunLengthImage::Row{{0, Rgba{}}} : RunLengthImage::Row{};
    std::vector<RunLengthImage::Row> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < by_row.size(); ++y) {
        // The straight sides repeat the row above.
        if (y > 0 && by_row[y] == by_row[y - 1]) {
            rows[y] = rows[y - 1];
            continue;
        }
        rows[y] = clear;
        for (const RowRun& run : by_row[y]) RunLengthImage::paint_row(rows[y], width, run.first, run.last, run.pixel);
    }
    return RunLengthImage(width, std::move(rows));
}

Image overlay_span_image(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style, double scale) {
    return overlay_span_runs(bounds, lit, style, scale).expand();
}

}  // namespace tessiva
