// Validation of one layout record (a preset): zones, margins, gap and flags.

#include <algorithm>
#include <array>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/layout_record.h"
#include "core/settings/settings_document.h"
#include "core/settings/setting_values.h"

namespace tessiva {
namespace {

// Holds the converted numbers of one zone record. All four are fractions of the workspace from 0
// to 1, so x + w is the right edge and y + h the bottom edge.
struct Zone {
    double x, y, w, h;
};

// Zones may touch, or overlap by at most 1e-07, without counting as overlapping.
bool overlap(const Zone& a, const Zone& b) {
    // The shared length must pass the tolerance on both axes. Halves at x 0 and x 0.5, each 0.5
    // wide, give min(0.5, 1) - max(0, 0.5) = 0, so they only touch, whatever their heights.
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 1e-07 &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 1e-07;
}

// Returns a reference into the record, valid only while that member stays in place. A key that is
// present with a null value counts as found and is left to the caller's conversion.
const Json& required(const Json& record, const char* key, const char* missing_message) {
    const auto found = record.find(key);
    if (found == record.end()) throw ConversionError(missing_message);
    return *found;
}

// Converts the whole list before any geometry is compared, so a malformed zone is reported ahead
// of an overlap between two earlier ones.
std::vector<Zone> convert_zones(const Json& zones) {
    std::vector<Zone> converted;
    converted.reserve(zones.size());
    for (const Json& zone : zones) {
        if (!zone.is_object()) throw ConversionError("Each zone must be a record with x, y, w and h.");
        const auto coordinate = [&](const char* key) {
            return number(required(zone, key, "Each zone needs x, y, w and h."), 0, 1, "Zone coordinate");
        };
        const double x = coordinate("x");
        const double y = coordinate("y");
        const double w = coordinate("w");
        const double h = coordinate("h");
        converted.push_back({x, y, w, h});
    }
    return converted;
}

void check_zones(const std::vector<Zone>& zones) {
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Zone& zone = zones[i];
        // The small excess over 1 absorbs rounding in stored fractions: 0.66666667 + 0.33333334 =
        // 1.00000001 still fits, while 0.6 + 0.5 = 1.1 does not. A width or height of zero passes
        // the range check of the conversion, so it is refused here.
        if (zone.w <= 0 || zone.h <= 0 || zone.x + zone.w > 1.0000001 || zone.y + zone.h > 1.0000001) {
            throw ValidationError("Zones must fit inside the workspace and have a positive size.");
        }
        // Looking only at earlier zones tests each pair once and never a zone against itself; four
        // zones take six comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            if (overlap(zone, zones[j])) {
                throw ValidationError("Zones cannot overlap. Move or resize the selected zone.");
            }
        }
    }
}

}  // namespace

Json validate_layout(const Json& layout) {
    // Works on a copy, so the caller's record is unchanged when validation throws.
    Json result = layout;
    validate_layout_in_place(result);
    return result;
}

// Rewrites the record step by step, so a throw can leave new zones beside unchecked margins. A
// caller must discard the record on failure, as both validate_layout and the settings loader do.
void validate_layout_in_place(Json& result) {
    if (!result.is_object()) throw ConversionError("A preset must be a record with zones, margins and a gap.");

    const auto zones = result.find("zones");
    if (zones == result.end() || !zones->is_array() || zones->empty()) {
        throw ValidationError("A layout needs at least one zone.");
    }
    const std::vector<Zone> converted = convert_zones(*zones);
    check_zones(converted);
    // Rebuilding from the converted numbers drops any other member a zone record had.
    Json zone_records = Json::array();
    for (const Zone& zone : converted) {
        zone_records.push_back(Json{{"x", zone.x}, {"y", zone.y}, {"w", zone.w}, {"h", zone.h}});
    }
    *zones = std::move(zone_records);

    const Json& margins = required(result, "margins", "A preset needs its margins.");
    if (!margins.is_object()) throw ConversionError("A preset's margins must be a record with left, right, top and bottom.");
    static constexpr std::array<std::pair<const char*, const char*>, 4> kSides = {{
        {"left", "Left margin"}, {"right", "Right margin"}, {"top", "Top margin"}, {"bottom", "Bottom margin"},
    }};
    // Built apart from the old margins, because the loop still reads them through a reference into
    // result.
    Json rebuilt = Json::object();
    for (const auto& [key, name] : kSides) {
        rebuilt[key] = number(required(margins, key, "The margins need left, right, top and bottom."), 0, 95, name);
    }
    // Each side may pass its own range and the pair still fail: 60 left with 30 right is accepted,
    // 60 with 40 is not.
    if (rebuilt["left"].get<double>() + rebuilt["right"].get<double>() >= 95 ||
        rebuilt["top"].get<double>() + rebuilt["bottom"].get<double>() >= 95) {
        throw ValidationError("Leave at least 5% of the display available for windows.");
    }
    result["margins"] = std::move(rebuilt);

    result["gap"] = number(required(result, "gap", "A preset needs a window gap."), 0, 200, "Window gap");

    for (const LayoutFlag flag :
         {LayoutFlag::protect, LayoutFlag::together, LayoutFlag::expand_outer, LayoutFlag::expand_inner}) {
        const char* key = layout_flag_key(flag);
        const auto found = result.find(key);
        // The right side is evaluated before result[key] can insert a missing key, so the iterator
        // is still valid when it is read.
        result[key] = found == result.end() ? default_flag(flag) : truthy(*found);
    }
    const auto monitor = result.find("monitor");
    // A missing display is stored as empty text, so a validated record has this member in every
    // case.
    result["monitor"] = monitor == result.end() ? std::string() : text_form(*monitor, "A preset's display");
}

}  // namespace tessiva
