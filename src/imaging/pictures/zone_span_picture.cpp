#include "imaging/pictures/zone_span_picture.h"

#include <algorithm>
#include <cmath>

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

// The span picture with the lit zones painted in the given fill and outline.
RunLengthImage span_picture(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style, double scale,
                            Rgba lit_fill, Rgba lit_outline) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const int width = std::max(0, round_even_int(bounds.w)), height = std::max(0, round_even_int(bounds.h));
    const Rgba outline(style.border, 255);
    std::vector<PaintedRun> runs;
    auto add = [&](Corners box, int radius, double outline_width, Rgba fill, Rgba edge) {
        for (const ShapeRun& run : rounded_rectangle_runs(width, height, box, radius, true, true, outline_width))
            runs.push_back({run.y, run.first, run.last, run.part == ShapePart::fill ? fill : edge});
    };
    add(Corners{0, 0, width - 1.0, height - 1.0}, zone_radius(m.radius, bounds), m.outline_width,
        Rgba(style.fill, UNION_FILL_ALPHA), outline);
    for (const Rect& r : lit)
        add(Corners{round_even(r.x), round_even(r.y), round_even(r.right()) - 1, round_even(r.bottom()) - 1},
            zone_radius(m.radius, r), m.outline_width + 1, lit_fill, lit_outline);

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


bool whole(double v) { return std::floor(v) == v; }
bool whole(const Rect& r) { return whole(r.x) && whole(r.y) && whole(r.w) && whole(r.h); }

// A rectangle of pixels, [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long area() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // Shares a stretch of edge with `o`.
    bool touches(const Box& o) const {
        const bool across = x0 < o.x1 && o.x0 < x1, down = y0 < o.y1 && o.y0 < y1;
        return (across && (y1 == o.y0 || o.y1 == y0)) || (down && (x1 == o.x0 || o.x1 == x0));
    }
    Box with(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// Transparent pixels a merge of two pieces may take on: a surface fewer is
// worth more than pushing a quarter megabyte of nothing.
constexpr long long MERGE_ALLOWANCE = 1 << 16;

// Rectangles, none overlapping another, that hold every visible pixel of
// `frame`. The zones' edges and corner lines cut it into cells; the cells
// with a visible pixel are joined across each band of rows, then down the
// bands, then touching ones while little is wasted.
std::vector<Box> frame_boxes(const RunLengthImage& frame, const std::vector<Box>& zones, int radius) {
    const int width = frame.width(), height = frame.height();
    std::vector<int> xs{0, width}, ys{0, height};
    for (const Box& z : zones) {
        const int r = std::min(radius, std::min(z.x1 - z.x0, z.y1 - z.y0) / 2);
        xs.insert(xs.end(), {z.x0, z.x0 + r, z.x1 - r, z.x1});
        ys.insert(ys.end(), {z.y0, z.y0 + r, z.y1 - r, z.y1});
    }
    auto cuts = [](std::vector<int>& v, int limit) {
        for (int& c : v) c = std::clamp(c, 0, limit);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    cuts(xs, width);
    cuts(ys, height);
    const std::size_t columns = xs.size() - 1, bands = ys.size() - 1;
    auto column_of = [&](int x) {
        return static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1;
    };
    std::vector<std::vector<char>> marked(bands, std::vector<char>(columns, 0));
    std::size_t band = 0;
    for (int y = 0; y < height; ++y) {
        const bool new_band = y == ys[band + 1];
        if (new_band) ++band;
        if (y > 0 && !new_band && frame.row(y) == frame.row(y - 1)) continue;
        const RunLengthImage::Row& row = frame.row(y);
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i].pixel.a == 0) continue;
            const int last = (i + 1 < row.size() ? row[i + 1].first : width) - 1;
            for (std::size_t c = column_of(row[i].first); c <= column_of(last); ++c) marked[band][c] = 1;
        }
    }

    std::vector<Box> boxes;
    std::vector<std::size_t> open;  // boxes ending at the band above
    for (std::size_t b = 0; b < bands; ++b) {
        std::vector<std::size_t> now;
        for (std::size_t c = 0; c < columns;) {
            if (!marked[b][c]) {
                ++c;
                continue;
            }
            std::size_t e = c;
            while (e < columns && marked[b][e]) ++e;
            const int x0 = xs[c], x1 = xs[e];
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](std::size_t k) { return boxes[k].x0 == x0 && boxes[k].x1 == x1; });
            if (above != open.end()) {
                boxes[*above].y1 = ys[b + 1];
                now.push_back(*above);
            } else {
                boxes.push_back({x0, ys[b], x1, ys[b + 1]});
                now.push_back(boxes.size() - 1);
            }
            c = e;
        }
        open = std::move(now);
    }

    // Touching pieces are joined, the least waste first, while the box
    // around them meets no other piece.
    for (;;) {
        std::optional<std::pair<std::size_t, std::size_t>> best;
        long long least = MERGE_ALLOWANCE + 1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!boxes[i].touches(boxes[j])) continue;
                const Box joined = boxes[i].with(boxes[j]);
                const long long waste = joined.area() - boxes[i].area() - boxes[j].area();
                if (waste >= least) continue;
                bool clear = true;
                for (std::size_t k = 0; k < boxes.size() && clear; ++k)
                    if (k != i && k != j && joined.meets(boxes[k])) clear = false;
                if (!clear) continue;
                least = waste;
                best = std::make_pair(i, j);
            }
        if (!best) break;
        boxes[best->first] = boxes[best->first].with(boxes[best->second]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best->second));
    }
    return boxes;
}

// The pixels of `picture` inside `box`, each row's equal neighbours in one run.
RunLengthImage crop(const RunLengthImage& picture, const Box& box) {
    std::vector<RunLengthImage::Row> rows(static_cast<std::size_t>(box.y1 - box.y0));
    for (int y = box.y0; y < box.y1; ++y) {
        RunLengthImage::Row& out = rows[static_cast<std::size_t>(y - box.y0)];
        if (y > box.y0 && picture.row(y) == picture.row(y - 1)) {
            out = rows[static_cast<std::size_t>(y - box.y0 - 1)];
            continue;
        }
        const RunLengthImage::Row& row = picture.row(y);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int end = i + 1 < row.size() ? row[i + 1].first : picture.width();
            if (end <= box.x0 || row[i].first >= box.x1) continue;
            if (!out.empty() && out.back().pixel == row[i].pixel) continue;
            out.push_back({std::max(row[i].first, box.x0) - box.x0, row[i].pixel});
        }
    }
    return RunLengthImage(box.x1 - box.x0, std::move(rows));
}

}  // namespace

RunLengthImage overlay_span_runs(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style,
                                 double scale) {
    return span_picture(bounds, lit, style, scale, Rgba(style.fill, 64), Rgba(style.border, 255));
}

Image overlay_span_image(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style, double scale) {
    return overlay_span_runs(bounds, lit, style, scale).expand();
}

std::optional<std::vector<SpanFramePiece>> overlay_span_frame(const Rect& bounds, const std::vector<Rect>& lit,
                                                             const OverlayStyle& style, double scale) {
    if (!whole(bounds)) return std::nullopt;
    const int width = round_even_int(bounds.w), height = round_even_int(bounds.h);
    std::vector<Box> zones;
    for (const Rect& r : lit) {
        if (!whole(r)) return std::nullopt;
        const Box z{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.right()),
                    static_cast<int>(r.bottom())};
        if (z.x0 < 0 || z.y0 < 0 || z.x1 > width || z.y1 > height || z.x0 >= z.x1 || z.y0 >= z.y1)
            return std::nullopt;
        for (const Box& other : zones)
            if (z.meets(other)) return std::nullopt;
        zones.push_back(z);
    }
    // The zones cut out: what they leave is the frame, and their hover
    // images fill the holes exactly.
    const RunLengthImage frame = span_picture(bounds, lit, style, scale, Rgba{}, Rgba{});
    std::vector<SpanFramePiece> pieces;
    for (const Box& box : frame_boxes(frame, zones, overlay_metrics(style, scale).radius))
        pieces.push_back({box.x0, box.y0, crop(frame, box)});
    return pieces;
}

}  // namespace tessiva
