/*
 * Turns closed shapes into horizontal runs of pixels, and strokes into a coverage test per pixel.
 * A shape reports which interval of x it covers at a row's centre, that interval is rounded to
 * whole columns, and the row walk splits them into outline and fill. The same walk either paints a
 * raster or fills a list of runs, so both give the same pixels in the same order. Entry points
 * first turn inclusive corner pixels into exclusive edges, which the shape types expect.
 */
#include "imaging/raster/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessiva {

namespace {

// A shape in continuous coordinates that can report, for a horizontal line
// at height cy, the interval of x it covers.
struct Span {
    // The defaults make an empty span, which is what a shape returns for a row it misses. Equal
    // ends are not empty: they cover a single x.
    double from = 0, to = -1;
    bool empty() const { return to < from; }
};

struct RoundBox {
    double left, top, right, bottom, radius;  // right and bottom exclusive edges

    bool valid() const { return right > left && bottom > top; }

    // dy is how far cy reaches into a corner band, 0 along the straight sides. With left and top 0
    // and radius 4, cy = 0.5 gives dy = 3.5 and inset = 4 - sqrt(3.75), about 2.06, so the row
    // starts at pixel 2.
    Span at(double cy) const {
        if (!valid() || cy < top || cy > bottom) return {};
        const double dy = std::max({0.0, top + radius - cy, cy - (bottom - radius)});
        if (dy > radius) return {};
        const double inset = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
        return {left + inset, right - inset};
    }
    // at(cy) is the same for every cy where this holds (the straight sides,
    // or no shape at all).
    bool straight(double cy) const { return !valid() || (cy >= top + radius && cy <= bottom - radius); }
};

struct Oval {
    double left, top, right, bottom;

    bool valid() const { return right > left && bottom > top; }

    Span at(double cy) const {
        if (!valid()) return {};
        const double cx0 = (left + right) / 2, cy0 = (top + bottom) / 2;
        const double ax = (right - left) / 2, ay = (bottom - top) / 2;
        // Height scaled so that the oval runs from -1 to 1. The division needs ay > 0, which
        // valid() has ensured.
        const double v = (cy - cy0) / ay;
        if (v < -1 || v > 1) return {};
        const double half = ax * std::sqrt(1 - v * v);
        return {cx0 - half, cx0 + half};
    }
    // An oval's width changes from row to row, so only an invalid one, which covers nothing, may
    // reuse a result.
    bool straight(double) const { return !valid(); }
};

// Pixels whose centres lie in [span.from, span.to], clipped to [0, width).
bool pixel_range(Span s, int width, int& first, int& last) {
    if (s.empty()) return false;
    // Pixel x has its centre at x + 0.5, hence the shift by half before rounding inwards: a span
    // from 2.06 to 7.94 gives pixels 2 to 7. An empty span leaves first and last untouched, so
    // callers must check the result before using them.
    first = std::max(0, static_cast<int>(std::ceil(s.from - 0.5)));
    last = std::min(width - 1, static_cast<int>(std::floor(s.to - 0.5)));
    return first <= last;
}

template <class Pixel>
void fill_run(Raster<Pixel>& target, int y, int first, int last, Pixel value) {
    // No clipping here: y, first and last must already lie inside the target.
    if (first > last) return;
    Pixel* row = target.row(y);
    std::fill(row + first, row + last + 1, value);
}

// Calls paint(y, first, last, part) for every run a shape covers, in the
// order drawing applies them (later runs overwrite earlier ones).
template <class Shape, class Paint>
void shape_runs(int width, int height, const Shape& outer, const Shape& inner, bool outlined, bool filled,
                Paint&& paint) {
    if (!outer.valid() || width <= 0 || height <= 0) return;
    if (!outlined && !filled) return;
    const int y0 = std::max(0, static_cast<int>(std::ceil(outer.top - 0.5)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor(outer.bottom - 0.5)));
    auto run = [&](int y, int first, int last, ShapePart part) {
        if (first <= last) paint(y, first, last, part);
    };
    // Rows along the straight sides cover the same pixels: worked out once.
    bool known = false, outer_covers = false, inner_covers = false;
    int a = 0, b = -1, c = 0, d = -1;
    for (int y = y0; y <= y1; ++y) {
        const double cy = y + 0.5;
        const bool same = outer.straight(cy) && inner.straight(cy);
        // Reuse needs both shapes straight on this row and a result taken from a straight row. A
        // row in a corner band clears known, so its narrower range is never carried into the
        // sides.
        if (!(same && known)) {
            outer_covers = pixel_range(outer.at(cy), width, a, b);
            inner_covers = outlined && outer_covers && pixel_range(inner.at(cy), width, c, d);
            known = same;
        }
        if (!outer_covers) continue;
        if (!outlined) {
            run(y, a, b, ShapePart::fill);
            continue;
        }
        // The row crosses the outline's top or bottom band, or the outline is so wide that no
        // interior is left: all of it is outline.
        if (!inner_covers) {
            run(y, a, b, ShapePart::outline);
            continue;
        }
        // For columns 0 to 9 and an outline of 2, the inner range is 2 to 7, so the outline gets 0
        // to 1 and 8 to 9. A side clipped away gives first > last, which run drops.
        run(y, a, std::min(b, c - 1), ShapePart::outline);
        run(y, std::max(a, d + 1), b, ShapePart::outline);
        if (filled) run(y, c, d, ShapePart::fill);
    }
}

template <class Pixel, class Shape>
void paint_shape(Raster<Pixel>& target, const Shape& outer, const Shape& inner, const ShapePaint<Pixel>& paint) {
    // An outline of width 0 counts as absent, so the fill takes the whole shape. The dereferences
    // below rely on this: each part is only reported when its colour is set.
    const bool outlined = paint.outline && paint.outline_width > 0;
    shape_runs(target.width(), target.height(), outer, inner, outlined, paint.fill.has_value(),
               [&](int y, int first, int last, ShapePart part) {
                   fill_run(target, y, first, last, part == ShapePart::fill ? *paint.fill : *paint.outline);
               });
}

template <class Pixel>
void stroke(Raster<Pixel>& target, const std::vector<Point>& points, double width, Pixel value) {
    if (points.empty() || width <= 0 || target.empty()) return;
    const double half = width / 2;
    auto covered = [&](double px, double py) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Point a = points[i], b = points[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            // A segment of length 0 has no direction and would divide by zero; a line between two
            // equal points therefore paints nothing.
            if (len2 == 0) continue;
            // t is the position along the segment, 0 at a and 1 at b. Rejecting values outside
            // that range makes the ends flat.
            const double t = ((px - a.x) * dx + (py - a.y) * dy) / len2;
            if (t < 0 || t > 1) continue;
            // cross is the distance from the segment's line times its length, so comparing squares
            // needs no root. From (0, 0) to (10, 0) at width 3, pixel (4, 1) gives 100 <= 225 and
            // is covered; (4, 2) gives 400 and is not.
            const double cross = (px - a.x) * dy - (py - a.y) * dx;
            if (cross * cross <= half * half * len2) return true;
        }
        // Discs fill the wedge left open between two flat ends at a bend. The first and last
        // points get none.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const double ex = px - points[i].x, ey = py - points[i].y;
            if (ex * ex + ey * ey <= half * half) return true;
        }
        return false;
    };
    double min_x = points[0].x, max_x = min_x, min_y = points[0].y, max_y = min_y;
    for (const Point& p : points) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(min_x - half)));
    const int x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(max_x + half)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min_y - half)));
    const int y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(max_y + half)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Tested at (x, y) without the half pixel that closed shapes add, since stroke points
            // are themselves pixel positions.
            if (covered(x, y)) target.at(x, y) = value;
        }
    }
}

}  // namespace

namespace {

std::pair<RoundBox, RoundBox> rounded_boxes(Corners box, double radius, double outline_width) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    // The outer max keeps the limit at 0 or more for an inverted box, as std::clamp requires
    // ordered bounds. Corners 0 to 9 with radius 8 give a limit of 5; an outline of 2 then gives
    // inner edges 2 and 8 with radius 3, so both arcs share a centre.
    const double limit = std::max(0.0, std::min(r - l, b - t) / 2);
    const double rad = std::clamp(radius, 0.0, limit);
    const double w = std::max(0.0, outline_width);
    return {RoundBox{l, t, r, b, rad}, RoundBox{l + w, t + w, r - w, b - w, std::max(0.0, rad - w)}};
}

}  // namespace

template <class Pixel>
void draw_rounded_rectangle(Raster<Pixel>& target, Corners box, double radius, const ShapePaint<Pixel>& paint) {
    const auto [outer, inner] = rounded_boxes(box, radius, paint.outline_width);
    paint_shape(target, outer, inner, paint);
}

std::vector<ShapeRun> rounded_rectangle_runs(int width, int height, Corners box, double radius, bool filled,
                                             bool outlined, double outline_width) {
    const auto [outer, inner] = rounded_boxes(box, radius, outline_width);
    std::vector<ShapeRun> runs;
    // The height check also keeps the clamp's bounds in order, and clamping before the cast keeps
    // a negative or huge box from asking for absurd storage.
    if (outer.valid() && height > 0)  // at most three runs a row
        runs.reserve(3 * static_cast<std::size_t>(std::clamp(outer.bottom - outer.top + 1, 0.0, double(height))));
    shape_runs(width, height, outer, inner, outlined && outline_width > 0, filled,
               [&](int y, int first, int last, ShapePart part) { runs.push_back({y, first, last, part}); });
    return runs;
}

template <class Pixel>
void draw_rectangle(Raster<Pixel>& target, Corners box, const ShapePaint<Pixel>& paint) {
    draw_rounded_rectangle(target, box, 0, paint);
}

template <class Pixel>
void draw_ellipse(Raster<Pixel>& target, Corners box, const ShapePaint<Pixel>& paint) {
    const double l = box.left, t = box.top, r = box.right + 1, b = box.bottom + 1;
    const double w = std::max(0.0, paint.outline_width);
    // Each half-axis shrinks by w. Once w reaches half the shorter side the inner oval is invalid
    // and the whole ellipse is painted as outline.
    paint_shape(target, Oval{l, t, r, b}, Oval{l + w, t + w, r - w, b - w}, paint);
}

template <class Pixel>
void draw_line(Raster<Pixel>& target, Point from, Point to, double width, Pixel value) {
    stroke(target, {from, to}, width, value);
}

template <class Pixel>
void draw_polyline(Raster<Pixel>& target, const std::vector<Point>& points, double width, Pixel value) {
    stroke(target, points, width, value);
}

// The templates are defined in this source file, so other files can link only against the pixel
// types instantiated here; a new pixel type needs its own line below.
#define TESSIVA_SHAPES_FOR(P)                                                                 \
    template void draw_rounded_rectangle(Raster<P>&, Corners, double, const ShapePaint<P>&); \
    template void draw_rectangle(Raster<P>&, Corners, const ShapePaint<P>&);                 \
    template void draw_ellipse(Raster<P>&, Corners, const ShapePaint<P>&);                   \
    template void draw_line(Raster<P>&, Point, Point, double, P);                            \
    template void draw_polyline(Raster<P>&, const std::vector<Point>&, double, P);

TESSIVA_SHAPES_FOR(Rgba)
TESSIVA_SHAPES_FOR(std::uint8_t)

#undef TESSIVA_SHAPES_FOR

}  // namespace tessiva
