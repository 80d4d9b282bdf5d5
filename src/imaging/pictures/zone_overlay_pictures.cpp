#include "imaging/pictures/zone_overlay_pictures.h"

#include <algorithm>

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

OverlayMetrics overlay_metrics(const OverlayStyle& style, double scale) {
    // The lower limit of 1 keeps the outline visible at small scales. With ties to even, a
    // border_width of 1 becomes 2 at scale 1.5 and also 2 at scale 2.5.
    return {std::max(1, round_even_int(style.border_width * scale)),
            std::max(0, round_even_int(style.corner_radius * scale))};
}

int zone_radius(int radius, const Rect& zone) {
    // A radius of 8 in a 100 x 14 zone becomes 7.
    return std::min(radius, std::max(0, round_even_int(std::min(zone.w, zone.h) / 2)));
}

namespace {

struct Shape {
    Corners box;
    double radius = 0;
};

bool same_place(const ShapeRun& a, const ShapeRun& b) {
    return a.first == b.first && a.last == b.last && a.part == b.part;
}

// Filled, outlined rounded rectangles drawn one after another over a
// background, as runs: each row is the background with the row's runs of
// every shape painted over it in drawing order. A row whose runs are those
// of the row above (the straight sides of the shapes) shares that row's runs.
RunLengthImage painted(int width, int height, Rgba background, const std::vector<Shape>& shapes, Rgba fill,
                       Rgba outline, double outline_width) {
    width = std::max(0, width);
    height = std::max(0, height);
    // Each shape's runs come top to bottom; a cursor per shape walks them
    // row by row, so the runs of a row are found in drawing order without
    // gathering or sorting them.
    struct Cursor {
        std::vector<ShapeRun> runs;
        std::size_t above = 0, at = 0, end = 0;  // row y - 1: [above, at), row y: [at, end)
    };
    std::vector<Cursor> cursors(shapes.size());
    for (std::size_t s = 0; s < shapes.size(); ++s)
        cursors[s].runs = rounded_rectangle_runs(width, height, shapes[s].box, shapes[s].radius, true, true, outline_width);
    const RunLengthImage::Row plain = width > 0 ? RunLengthImage::Row{{0, background}} : RunLengthImage::Row{};
    std::vector<RunLengthImage::Row> distinct;
    std::vector<int> row_of(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Each cursor moves to row y, noting whether its shape has the runs it
        // had on the row above.
        bool same = y > 0;
        for (Cursor& c : cursors) {
            c.above = c.at;
            c.at = c.end;
            for (; c.end < c.runs.size() && c.runs[c.end].y == y; ++c.end) {
                if (!same) continue;
                const std::size_t i = c.above + (c.end - c.at);
                same = i < c.at && same_place(c.runs[i], c.runs[c.end]);
            }
            same = same && c.end - c.at == c.at - c.above;
        }
        if (same) {
            row_of[y] = row_of[y - 1];
            continue;
        }
        RunLengthImage::Row row = plain;
        for (const Cursor& c : cursors)
            for (std::size_t i = c.at; i < c.end; ++i) {
                const ShapeRun& run = c.runs[i];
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
