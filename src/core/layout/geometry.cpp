/*
 * Turns a layout's fractional zones into whole-pixel rectangles. The work area is first narrowed
 * by the margins in workspace; targets then scales each zone into that area and takes the gap off
 * its inner edges. Both round edge positions instead of sizes, so that neighbours agree on the
 * boundary they share. The comparisons allow a small tolerance for floating-point differences.
 */
#include "core/layout/geometry.h"

#include <cmath>
#include <ostream>
#include <string>

#include "core/common/errors.h"
#include "core/settings/layout_record.h"

namespace tessiva {
namespace {

using Margins = LayoutMargins;

constexpr double kTolerance = 0.01;
constexpr double kMinimumTarget = 32;
// Zone coordinates closer than this to the workspace boundary count as on it.
constexpr double kNearEdge = 1e-07;
constexpr double kFarEdge = 0.9999999;

const char* const kTooSmall = "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.";

Margins chosen_margins(const Json& layout, bool expanded) {
    // The layout's own margins are set aside only when the expanded state and its expand_outer
    // flag come together.
    if (expanded && layout_flag(layout, LayoutFlag::expand_outer)) return {};
    return layout_margins(layout);
}

}  // namespace

double round_half_even(double v) {
    // Independent of the floating-point rounding mode; v - floor(v) is exact.
    double whole = std::floor(v);
    // 2.5 has the even floor 2 and stays there, 3.5 goes to 4, and -2.5 has the odd floor -3 and
    // so becomes -2.
    double fraction = v - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return whole;
}

Rect Rect::rounded() const {
    double left = round_half_even(x);
    double top = round_half_even(y);
    // The size follows from the rounded edges: x 0.4 and w 10.2 give edges 0 and 11, so the width
    // becomes 11 although 10.2 alone would round to 10.
    return {left, top, round_half_even(right()) - left, round_half_even(bottom()) - top};
}

bool Rect::contains(const Rect& other) const {
    return other.x >= x - kTolerance && other.y >= y - kTolerance && other.right() <= right() + kTolerance &&
           other.bottom() <= bottom() + kTolerance;
}

Rect Rect::interpolate(const Rect& other, double t) const {
    return {x + (other.x - x) * t, y + (other.y - y) * t, w + (other.w - w) * t, h + (other.h - h) * t};
}

Json Rect::to_json() const { return zone_record(*this); }

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

bool separated(const Rect& a, const Rect& b, double gap) {
    // Being clear on one side is enough, and with gap 0 rectangles that merely touch count as
    // separated.
    return a.right() + gap <= b.x + kTolerance || b.right() + gap <= a.x + kTolerance ||
           a.bottom() + gap <= b.y + kTolerance || b.bottom() + gap <= a.y + kTolerance;
}

Json grid(int columns, int rows) {
    Json zones = Json::array();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            zones.push_back(Rect{static_cast<double>(c) / columns, static_cast<double>(r) / rows,
                                 1.0 / columns, 1.0 / rows}
                                .to_json());
        }
    }
    return zones;
}

Rect unstretched(const Rect& zone, double width, double height) {
    // A window 300 wide in a zone at x 100 that is 500 wide goes to 100 + 200 / 2 = 200.
    const double x = width >= zone.w ? zone.x : round_half_even(zone.x + (zone.w - width) / 2);
    const double y = height >= zone.h ? zone.y : round_half_even(zone.y + (zone.h - height) / 2);
    return {x, y, width, height};
}

Rect workspace(const Rect& work, const Json& layout, bool expanded) {
    if (!layout.is_object()) throw ConversionError("A layout must be a record.");
    const Margins m = chosen_margins(layout, expanded);
    // Margins are percentages of the work area: at width 1000, left 10 and right 5 shift x by 100
    // and leave a width of 850.
    Rect unrounded{work.x + (work.w * m.left) / 100, work.y + (work.h * m.top) / 100,
                   work.w * (1 - (m.left + m.right) / 100), work.h * (1 - (m.top + m.bottom) / 100)};
    return unrounded.rounded();
}

std::vector<Rect> targets(const Rect& work, const Json& layout, bool expanded, double scale) {
    const Rect area = workspace(work, layout, expanded);
    const Json& zones = layout_zones(layout);

    const double g = (expanded && layout_flag(layout, LayoutFlag::expand_inner))
                         ? 0.0
                         : round_half_even(layout_gap(layout) * scale);
    // The near half goes to left/top edges, the far half to right/bottom edges.
    const double lo = std::floor(g / 2);
    // Taking the remainder instead of a second half keeps an odd gap whole: 5 splits into 2 and 3.
    const double hi = g - lo;

    std::vector<Rect> result;
    result.reserve(zones.size());
    for (const Json& zone : zones) {
        const auto [zx, zy, zw, zh] = zone_fractions(zone);

        double left = round_half_even(area.x + zx * area.w);
        // An edge on the workspace boundary gets no gap. With an area from 0 to 1000, two halves
        // and gap 5, the left zone ends at 497 and the right one starts at 502.
        if (zx > kNearEdge) left += lo;
        double top = round_half_even(area.y + zy * area.h);
        if (zy > kNearEdge) top += lo;
        double right = round_half_even(area.x + (zx + zw) * area.w);
        if (zx + zw < kFarEdge) right -= hi;
        double bottom = round_half_even(area.y + (zy + zh) * area.h);
        if (zy + zh < kFarEdge) bottom -= hi;

        Rect target{left, top, right - left, bottom - top};
        // Tested after the gap is taken off, which also catches sizes that became negative. One
        // such zone fails the whole layout, so a caller gets every target or none.
        if (target.w < kMinimumTarget || target.h < kMinimumTarget) throw ValidationError(kTooSmall);
        result.push_back(target);
    }
    return result;
}

}  // namespace tessiva
