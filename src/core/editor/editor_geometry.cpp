#include "core/editor/editor_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tessiva::editor_geometry {
namespace {

// Normalised distances below this count as none: edges this close are
// aligned, and zones sharing less than this do not overlap.
constexpr double kSliver = 1e-07;

bool grabs(std::string_view handle, char edge) { return handle.find(edge) != std::string_view::npos; }

// min before max on purpose rather than std::clamp: a zone wider than the
// workspace, or a minimum larger than it, gives an empty range, and the
// result must then still be defined (the lower bound wins).
double limit(double value, double low, double high) { return std::max(low, std::min(high, value)); }

// The grabbed edges of one axis: both for a move, at most one for a resize.
struct ActiveEdges {
    double values[2] = {0, 0};
    int count = 0;
};

ActiveEdges active_edges(std::string_view handle, double low_edge, double high_edge, char low_letter,
                         char high_letter) {
    if (handle == move_handle) return {{low_edge, high_edge}, 2};
    if (grabs(handle, low_letter)) return {{low_edge, 0}, 1};
    if (grabs(handle, high_letter)) return {{high_edge, 0}, 1};
    return {};
}

struct AxisSnap {
    double shift = 0;
    std::optional<double> line;
};

// The candidate lines of an axis are 0 and 1, then both edges of every other
// zone in list order. The closest (edge, line) pair wins, the first one on a
// tie, so the left or top edge is preferred when both are equally close.
template <typename EdgesOf>
AxisSnap snap_axis(const ActiveEdges& edges, std::span<const Rect> others, double tolerance, EdgesOf edges_of) {
    if (edges.count == 0 || !(tolerance > 0)) return {};
    const std::size_t line_count = 2 + 2 * others.size();
    auto line_at = [&](std::size_t i) {
        if (i < 2) return static_cast<double>(i);
        const auto [low, high] = edges_of(others[(i - 2) / 2]);
        return (i % 2 == 0) ? low : high;
    };
    double best = std::numeric_limits<double>::infinity();
    AxisSnap snap;
    for (int e = 0; e < edges.count; ++e) {
        for (std::size_t i = 0; i < line_count; ++i) {
            const double line = line_at(i);
            const double distance = std::fabs(line - edges.values[e]);
            if (distance < best) {
                best = distance;
                snap = {line - edges.values[e], line};
            }
        }
    }
    if (!(best <= tolerance)) return {};
    return snap;
}

// Clamping or the minimum size may have kept the zone off the line.
std::optional<double> kept_guide(std::optional<double> line, double low_edge, double high_edge) {
    if (line && (std::fabs(*line - low_edge) <= kSliver || std::fabs(*line - high_edge) <= kSliver)) return line;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> hit_handle(const Rect& rect, double x, double y, double tolerance) {
    const double t = tolerance;
    const bool inside = x >= rect.x - t && x <= rect.right() + t && y >= rect.y - t && y <= rect.bottom() + t;
    if (!inside) return std::nullopt;
    const bool near_left = std::fabs(x - rect.x) <= t;
    const bool near_right = std::fabs(x - rect.right()) <= t;
    const bool near_top = std::fabs(y - rect.y) <= t;
    const bool near_bottom = std::fabs(y - rect.bottom()) <= t;
    if (near_left && near_top) return HANDLES[0];
    if (near_right && near_top) return HANDLES[2];
    if (near_left && near_bottom) return HANDLES[6];
    if (near_right && near_bottom) return HANDLES[4];
    if (near_left) return HANDLES[7];
    if (near_right) return HANDLES[3];
    if (near_top) return HANDLES[1];
    if (near_bottom) return HANDLES[5];
    return move_handle;
}

Rect transform(const Rect& rect, double dx, double dy, std::string_view handle, MinimumSize minimum) {
    if (handle == move_handle) {
        return {limit(rect.x + dx, 0, 1 - rect.w), limit(rect.y + dy, 0, 1 - rect.h), rect.w, rect.h};
    }
    Rect result = rect;
    const double left = grabs(handle, 'w') ? limit(rect.x + dx, 0, rect.right() - minimum.width) : rect.x;
    const double right =
        grabs(handle, 'e') ? std::min(1.0, std::max(rect.x + minimum.width, rect.right() + dx)) : rect.right();
    // An axis whose edges stay put keeps its fields exactly: x + w - x need
    // not give w back, and stalled keyboard resizes must not drift.
    if (left != rect.x || right != rect.right()) {
        result.x = left;
        result.w = right - left;
    }
    const double top = grabs(handle, 'n') ? limit(rect.y + dy, 0, rect.bottom() - minimum.height) : rect.y;
    const double bottom =
        grabs(handle, 's') ? std::min(1.0, std::max(rect.y + minimum.height, rect.bottom() + dy)) : rect.bottom();
    if (top != rect.y || bottom != rect.bottom()) {
        result.y = top;
        result.h = bottom - top;
    }
    return result;
}

Snapped magnetic(const Rect& proposed, std::span<const Rect> others, SnapTolerance tolerance, std::string_view handle,
                 MinimumSize minimum) {
    const AxisSnap vertical =
        snap_axis(active_edges(handle, proposed.x, proposed.right(), 'w', 'e'), others, tolerance.horizontal,
                  [](const Rect& r) { return std::pair{r.x, r.right()}; });
    const AxisSnap horizontal =
        snap_axis(active_edges(handle, proposed.y, proposed.bottom(), 'n', 's'), others, tolerance.vertical,
                  [](const Rect& r) { return std::pair{r.y, r.bottom()}; });
    const Rect zone = transform(proposed, vertical.shift, horizontal.shift, handle, minimum);
    return {zone,
            {kept_guide(vertical.line, zone.x, zone.right()), kept_guide(horizontal.line, zone.y, zone.bottom())}};
}

bool overlaps(const Rect& rect, std::span<const Rect> others) {
    return std::any_of(others.begin(), others.end(), [&](const Rect& other) {
        const double width = std::min(rect.right(), other.right()) - std::max(rect.x, other.x);
        const double height = std::min(rect.bottom(), other.bottom()) - std::max(rect.y, other.y);
        return width > kSliver && height > kSliver;
    });
}

PanelCorner panel_position(double x, double y, double width, double height, double screen_width,
                           double screen_height) {
    return {limit(x, 0, std::max(0.0, screen_width - width)), limit(y, 0, std::max(0.0, screen_height - height))};
}

}  // namespace tessiva::editor_geometry
