#pragma once
// Pure decisions behind automatic placement and remembered programs: which
// zone a remembered point designates, how much of each zone windows already
// cover, which zone a new window takes and which zone each running Keep
// program holds. Nothing here touches the desktop, the clock or the settings
// file; every function depends on its arguments only.
//
// Every failure is a ValidationError with one sentence for the user.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "core/placement/program_key.h"

namespace tessiva {

// Tolerance of the automatic choice when it compares covered fractions.
inline constexpr double placement_epsilon = 1e-09;

// A normalised point of a preset that designates a zone.
struct TargetPoint {
    double x = 0.25;
    double y = 0.25;

    friend constexpr bool operator==(const TargetPoint&, const TargetPoint&) = default;
};

// The point used when a rule or the placement settings carry none.
inline constexpr TargetPoint default_target_point{0.25, 0.25};

// A list of zones or window rectangles in any accepted shape: Rect values, or
// a JSON list whose items are records {x, y, w, h} or lists [x, y, w, h].
// The list only refers to its source, which must outlive it; conversion (with
// the finiteness check) happens when a function reads it.
class ZoneList {
public:
    ZoneList(const std::vector<Rect>& rects) : rects_(rects) {}
    ZoneList(std::span<const Rect> rects) : rects_(rects) {}
    ZoneList(const Json& items) : json_(&items) {}

    // Number of items; a JSON value that is not a list has none.
    std::size_t size() const;
    // Every item as a Rect. Throws ValidationError on a non-finite value or an
    // item of another shape.
    std::vector<Rect> rects() const;

private:
    std::span<const Rect> rects_;
    const Json* json_ = nullptr;
};

// Which zone each running Keep program holds, in priority order.
struct StickyEntry {
    std::string program;  // program key
    std::size_t zone = 0;

    friend bool operator==(const StickyEntry&, const StickyEntry&) = default;
};
using StickyAllocation = std::vector<StickyEntry>;

// The zone a program holds in an allocation, if any.
std::optional<std::size_t> sticky_zone(const StickyAllocation& allocation, std::string_view key);

// The zone a target point designates: a zone containing it (edges included),
// then the nearest centre, then the smallest top, left and index. Only usable
// zones among `available` (all when absent) are candidates.
std::optional<std::size_t> preferred_zone(const ZoneList& zones, const TargetPoint& target,
                                          std::optional<std::span<const std::size_t>> available = std::nullopt);
// Same, for a target point as stored in the settings: a list of two numbers.
std::optional<std::size_t> preferred_zone(const ZoneList& zones, const Json& target,
                                          std::optional<std::span<const std::size_t>> available = std::nullopt);

// One fraction 0..1 per pixel zone: the share of the zone covered by the
// union of the window rectangles. Unusable zones report 0.
std::vector<double> coverage_fractions(const ZoneList& zones, const ZoneList& occupied_rects);

// The zone for a window without a rule: the least covered available zone
// (top-left-most among equals), else the overflow zone once all are full.
std::optional<std::size_t> choose_automatic_zone(const ZoneList& zones, const ZoneList& occupied_rects,
                                                 std::optional<std::size_t> overflow_index = 0,
                                                 std::span<const std::size_t> reserved = {});

// Gives each running program with an enabled Keep rule one free zone, in
// priority order, at most one program per zone. `running_programs` holds
// executable paths or program keys.
StickyAllocation allocate_sticky(const ZoneList& zones, const Json& rules,
                                 std::span<const std::string> running_programs);

// The full decision for one window. `sticky_allocations` is nullptr when no
// allocation is in force (an empty allocation means no Keep program holds a
// zone). `occupied_rects` are the other windows' rectangles.
std::optional<std::size_t> choose_window_zone(std::string_view program, const ZoneList& zones_normalized,
                                              const ZoneList& zones_pixels, const Json& rules,
                                              const ZoneList& occupied_rects, const Json& placement,
                                              const StickyAllocation* sticky_allocations = nullptr,
                                              std::span<const std::size_t> reserved = {});

// ---- Helpers with fixed behaviour, shared by the functions above ----

// One zone value as a Rect; all four values must be finite.
Rect _rect(const Rect& value);
Rect _rect(const Json& value);

// A target point: a list of exactly two finite numbers.
TargetPoint _point(const Json& value);
TargetPoint _point(const TargetPoint& value);

// Squared distance from the zone's centre to the point.
double _distance(const Rect& zone, const TargetPoint& point);

// Exact area of the union of the rectangles (rectangles without area add
// nothing).
double _union_area(std::span<const Rect> rects);

// The enabled rules, first rule per program key only; rules with an empty key
// are skipped. `rule` points into the given list.
struct EnabledRule {
    std::string key;
    const Json* rule = nullptr;
};
std::vector<EnabledRule> _enabled_rules(const Json& rules);

// The target point a rule (or the placement settings, under `key`) names,
// the default point when it names none.
TargetPoint _target_of(const Json& record, const char* key = nullptr);

}  // namespace tessiva
