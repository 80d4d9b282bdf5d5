/*
 * Puts zones in reading order and uses that order to step between them and to find the one nearest
 * a window; it also picks the display a window belongs to. The functions keep no state, and the
 * zone functions answer with indices into the caller's list, which itself is never rearranged.
 * Stepping falls back to the nearest zone when there is no valid current one.
 */
#include "core/layout/zone_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tessiva {

namespace {

// Distance from a point to a rectangle; 0 inside or on its edge.
double distance_to(const Rect& r, double x, double y) {
    // Each axis gives 0 while the point is within the rectangle's extent, so a point 3 right of
    // and 4 below a corner is hypot(3, 4) = 5 away.
    const double dx = std::max({r.x - x, 0.0, x - r.right()});
    const double dy = std::max({r.y - y, 0.0, y - r.bottom()});
    return std::hypot(dx, dy);
}

double overlap(const Rect& a, const Rect& b) {
    const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    // Both extents are tested before multiplying, because two negative ones would give a positive
    // area.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::vector<std::size_t> reading_order(const std::vector<Rect>& zones, double row_tolerance) {
    std::vector<std::size_t> order(zones.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return zones[a].y < zones[b].y; });
    // Rows from the top; a row takes every zone whose top is near its first one.
    auto row = order.begin();
    while (row != order.end()) {
        const double top = zones[*row].y;
        // Comparing with the row's first top stops a row from drifting: with tolerance 10, tops 0,
        // 8 and 16 make the rows {0, 8} and {16}. The tolerance must not be negative, or the row
        // would be empty and the loop would not advance.
        auto end = std::find_if(row, order.end(), [&](std::size_t i) { return zones[i].y - top > row_tolerance; });
        std::stable_sort(row, end, [&](std::size_t a, std::size_t b) { return zones[a].x < zones[b].x; });
        row = end;
    }
    return order;
}

std::optional<std::size_t> nearest_zone(const std::vector<Rect>& zones, const Rect& window) {
    const double cx = window.x + window.w / 2;
    const double cy = window.y + window.h / 2;
    std::optional<std::size_t> best;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::size_t i : reading_order(zones)) {
        const double d = distance_to(zones[i], cx, cy);
        // The strict comparison lets the first zone in reading order win a tie, as when
        // overlapping zones both hold the window's centre.
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

std::optional<std::size_t> stepped_zone(const std::vector<Rect>& zones, std::optional<std::size_t> current,
                                        const Rect& window, ZoneStep step) {
    if (zones.empty()) return std::nullopt;
    if (!current || *current >= zones.size()) return nearest_zone(zones, window);
    const std::vector<std::size_t> order = reading_order(zones);
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), *current) - order.begin());
    const std::size_t n = order.size();
    // Adding n before subtracting 1 avoids unsigned wrap-around at position 0: with three zones,
    // the step back from 0 is (0 + 2) % 3 = 2.
    return order[step == ZoneStep::next ? (at + 1) % n : (at + n - 1) % n];
}

std::optional<DisplayRecord> display_of(const Rect& window, const std::vector<DisplayRecord>& displays) {
    const DisplayRecord* best = nullptr;
    double most = 0;
    for (const DisplayRecord& d : displays) {
        const double shared = overlap(window, d.screen);
        // Starting from 0 with a strict comparison, a display that only touches the window does
        // not count, and the earlier of two equal shares wins.
        if (shared > most) {
            best = &d;
            most = shared;
        }
    }
    // A window that overlaps no display goes to the one nearest its centre; an empty display list
    // still leaves nothing.
    if (!best) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const DisplayRecord& d : displays) {
            const double distance = distance_to(d.screen, window.x + window.w / 2, window.y + window.h / 2);
            if (distance < nearest) {
                best = &d;
                nearest = distance;
            }
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace tessiva
