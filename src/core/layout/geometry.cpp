/*
 * Computes where a layout's zones land in desktop pixels. workspace cuts the margins off the work
 * area, and targets scales each zone's fractions onto the result, rounds the edges and takes the
 * gap out of the inner ones. The anonymous helpers read the stored record and throw
 * ConversionError on missing or mistyped values, while a well-formed layout that is too tight ends
 * in ValidationError.
 */
#include "core/layout/geometry.h"

#include <cmath>
#include <ostream>
#include <string>

#include "core/common/errors.h"

namespace tessiva {
namespace {

constexpr double kTolerance = 0.01;
constexpr double kMinimumTarget = 32;
// Zone coordinates closer than this to the workspace boundary count as on it.
constexpr double kNearEdge = 1e-07;
// The matching limit at the far side, so a sum of position and size that comes out slightly below
// 1 still counts as the boundary.
constexpr double kFarEdge = 0.9999999;

const char* const kTooSmall = "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.";

// Stored numbers may be integers or reals; both read as doubles.
double number_at(const Json& record, const char* key, const char* where) {
    auto it = record.find(key);
    if (it == record.end()) throw ConversionError(std::string("The layout lacks ") + where + key + ".");
    if (!it->is_number()) throw ConversionError(std::string("The layout's ") + where + key + " is not a number.");
    return it->get<double>();
}

const Json& object_at(const Json& record, const char* key) {
    if (!record.is_object()) throw ConversionError("A layout must be a record.");
    auto it = record.find(key);
    if (it == record.end()) throw ConversionError(std::string("The layout lacks ") + key + ".");
    return *it;
}

// A missing flag takes the value a freshly normalised layout would hold.
bool flag_at(const Json& layout, const char* key, bool missing) {
    auto it = layout.find(key);
    if (it == layout.end()) return missing;
    if (!it->is_boolean()) throw ConversionError(std::string("The layout's ") + key + " is not true or false.");
    return it->get<bool>();
}

// One pass over the zone's keys: targets runs on every overlay frame.
Rect zone_fractions(const Json& zone) {
    if (!zone.is_object()) throw ConversionError("A zone of the layout is not a record.");
    double field[4] = {0, 0, 0, 0};
    // One bit per slot: x is 1, y 2, w 4 and h 8. A record without h ends at 0x7 rather than 0xF,
    // and the loop below then names h in the error.
    unsigned seen = 0;
    for (auto it = zone.begin(); it != zone.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() != 1) continue;
        int slot;
        switch (key[0]) {
            case 'x': slot = 0; break;
            case 'y': slot = 1; break;
            case 'w': slot = 2; break;
            case 'h': slot = 3; break;
            default: continue;
        }
        if (!it->is_number()) throw ConversionError("The layout's zone " + key + " is not a number.");
        field[slot] = it->get<double>();
        seen |= 1u << slot;
    }
    if (seen != 0xF) {
        static const char* const names[] = {"x", "y", "w", "h"};
        for (int slot = 0; slot < 4; ++slot) {
            if (!(seen & (1u << slot))) throw ConversionError(std::string("The layout lacks zone ") + names[slot] + ".");
        }
    }
    return {field[0], field[1], field[2], field[3]};
}

struct Margins {
    double left = 0, right = 0, top = 0, bottom = 0;
};

Margins chosen_margins(const Json& layout, bool expanded) {
    // An expanded layout can return before the margins record is read, so that record may even be
    // absent here.
    if (expanded && flag_at(layout, "expand_outer", true)) return {};
    const Json& margins = object_at(layout, "margins");
    if (!margins.is_object()) throw ConversionError("The layout's margins are not a record.");
    return {number_at(margins, "left", "margins."), number_at(margins, "right", "margins."),
            number_at(margins, "top", "margins."), number_at(margins, "bottom", "margins.")};
}

}  // namespace

double round_half_even(double v) {
    // Independent of the floating-point rounding mode; v - floor(v) is exact.
    double whole = std::floor(v);
    double fraction = v - whole;
    // 2.5 stays at 2 and 3.5 goes to 4. For -2.5, floor gives -3 and fmod gives -1, so the test is
    // for nonzero rather than for 1, and the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return whole;
}

Rect Rect::rounded() const {
    double left = round_half_even(x);
    double top = round_half_even(y);
    // With x = 0.4 and w = 10.3 the edges become 0 and 11, so the width is 11; rounding the size
    // itself would give 10 and leave a gap to a neighbour that starts at 10.7.
    return {left, top, round_half_even(right()) - left, round_half_even(bottom()) - top};
}

bool Rect::contains(const Rect& other) const {
    return other.x >= x - kTolerance && other.y >= y - kTolerance && other.right() <= right() + kTolerance &&
           other.bottom() <= bottom() + kTolerance;
}

Rect Rect::interpolate(const Rect& other, double t) const {
    return {x + (other.x - x) * t, y + (other.y - y) * t, w + (other.w - w) * t, h + (other.h - h) * t};
}

Json Rect::to_json() const {
    Json record = Json::object();
    record["x"] = x;
    record["y"] = y;
    record["w"] = w;
    record["h"] = h;
    return record;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

bool separated(const Rect& a, const Rect& b, double gap) {
    // Being apart on one axis is enough. With a gap of 0, rectangles that share an edge count as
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

Rect workspace(const Rect& work, const Json& layout, bool expanded) {
    if (!layout.is_object()) throw ConversionError("A layout must be a record.");
    const Margins m = chosen_margins(layout, expanded);
    // Margins are percentages: 10 left and 5 right on a 1920-pixel width move x by 192 and leave
    // 1632 pixels.
    Rect unrounded{work.x + (work.w * m.left) / 100, work.y + (work.h * m.top) / 100,
                   work.w * (1 - (m.left + m.right) / 100), work.h * (1 - (m.top + m.bottom) / 100)};
    return unrounded.rounded();
}

std::vector<Rect> targets(const Rect& work, const Json& layout, bool expanded, double scale) {
    const Rect area = workspace(work, layout, expanded);
    const Json& zones = object_at(layout, "zones");
    if (!zones.is_array()) throw ConversionError("The layout's zones are not a list.");

    // expand_inner defaults to false, the opposite of expand_outer, so an expanded layout that
    // names neither loses its margins but keeps its gap.
    const double g = (expanded && flag_at(layout, "expand_inner", false))
                         ? 0.0
                         : round_half_even(number_at(layout, "gap", "") * scale);
    // The near half goes to left/top edges, the far half to right/bottom edges.
    const double lo = std::floor(g / 2);
    const double hi = g - lo;

    std::vector<Rect> result;
    result.reserve(zones.size());
    for (const Json& zone : zones) {
        const auto [zx, zy, zw, zh] = zone_fractions(zone);

        // Each edge is rounded before the gap is applied, so neighbours that share a boundary
        // start from the same pixel. With a width of 1001 from 0, a boundary at 0.5 rounds to 500;
        // a gap of 5 splits into 2 and 3, which ends the left zone at 497 and starts the right one
        // at 502.
        double left = round_half_even(area.x + zx * area.w);
        if (zx > kNearEdge) left += lo;
        double top = round_half_even(area.y + zy * area.h);
        if (zy > kNearEdge) top += lo;
        double right = round_half_even(area.x + (zx + zw) * area.w);
        if (zx + zw < kFarEdge) right -= hi;
        double bottom = round_half_even(area.y + (zy + zh) * area.h);
        if (zy + zh < kFarEdge) bottom -= hi;

        Rect target{left, top, right - left, bottom - top};
        // Exactly 32 passes. One failing zone rejects the whole layout, and a gap wider than the
        // zone gives a negative size that is caught here too.
        if (target.w < kMinimumTarget || target.h < kMinimumTarget) throw ValidationError(kTooSmall);
        result.push_back(target);
    }
    return result;
}

}  // namespace tessiva
