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

// One run of one row with the colour it paints.
struct PaintedRun {
    int y, first, last;
    Rgba pixel;
};

}  // namespace

RunLengthImage overlay_span_runs(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style,
                                 double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const int width = std::max(0, round_even_int(bounds.w)), height = std::max(0, round_even_int(bounds.h));
    const Rgba outline(style.border, 255);
    std::vector<PaintedRun> runs;
    auto add = [&](Corners box, int radius, double outline_width, Rgba fill) {
        for (const ShapeRun& run : rounded_rectangle_runs(width, height, box, radius, true, true, outline_width))
            runs.push_back({run.y, run.first, run.last, run.part == ShapePart::fill ? fill : outline});
    };
    add(Corners{0, 0, width - 1.0, height - 1.0}, zone_radius(m.radius, bounds), m.outline_width,
        Rgba(style.fill, UNION_FILL_ALPHA));
    for (const Rect& r : lit)
        add(Corners{round_even(r.x), round_even(r.y), round_even(r.right()) - 1, round_even(r.bottom()) - 1},
            zone_radius(m.radius, r), m.outline_width + 1, Rgba(style.fill, 64));

    // The runs of each row in painting order (a stable sort by row).
    std::vector<std::size_t> row_start(static_cast<std::size_t>(height) + 1, 0);
    for (const PaintedRun& run : runs) ++row_start[static_cast<std::size_t>(run.y) + 1];
    for (int y = 0; y < height; ++y) row_start[y + 1] += row_start[y];
    std::vector<PaintedRun> by_row(runs.size());
    std::vector<std::size_t> next(row_start.begin(), row_start.end() - 1);
    for (const PaintedRun& run : runs) by_row[next[static_cast<std::size_t>(run.y)]++] = run;

    // A row whose runs are those of the row above (the straight sides) is that row again.
    auto same_runs = [&](int y) {
        const std::size_t a = row_start[y - 1], n = row_start[y] - a, b = row_start[y];
        if (row_start[y + 1] - b != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const PaintedRun &p = by_row[a + i], &q = by_row[b + i];
            if (p.first != q.first || p.last != q.last || p.pixel != q.pixel) return false;
        }
        return true;
    };
    const RunLengthImage::Row clear = width > 0 ? RunLengthImage::Row{{0, Rgba{}}} : RunLengthImage::Row{};
    std::vector<RunLengthImage::Row> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        if (y > 0 && same_runs(y)) {
            rows[y] = rows[y - 1];
            continue;
        }
        rows[y] = clear;
        for (std::size_t i = row_start[y]; i < row_start[y + 1]; ++i)
            RunLengthImage::paint_row(rows[y], width, by_row[i].first, by_row[i].last, by_row[i].pixel);
    }
    return RunLengthImage(width, std::move(rows));
}

Image overlay_span_image(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style, double scale) {
    return overlay_span_runs(bounds, lit, style, scale).expand();
}

}  // namespace tessiva
