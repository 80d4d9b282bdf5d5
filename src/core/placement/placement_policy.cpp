// Which zone a window takes: remembered points, the automatic choice and the
// zones held by running Keep programs.

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "core/common/errors.h"
#include "core/placement/placement_policy.h"
#include "core/settings/program_rule.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// Both comparisons are strict, so a zone with zero or negative width or height never becomes a
// candidate. coverage_fractions reports 0 for such a zone, which would make it look like the
// emptiest one, so callers filter with this test before they compare fractions.
bool usable(const Rect& zone) { return zone.w > 0 && zone.h > 0; }

// True when a list of zone indices names `index`.
bool names(std::span<const std::size_t> indices, std::size_t index) {
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

// Of the given indices, the zone with the smallest top, then left, then index.
std::optional<std::size_t> top_left_most(const std::vector<Rect>& zones, const std::vector<std::size_t>& indices) {
    std::optional<std::size_t> best;
    for (std::size_t i : indices) {
        // The index closes the tuple, so no two distinct zones compare equal and the result does
        // not depend on the order of `indices`. Tops are compared exactly, without a row
        // tolerance: a zone at y 0, x 50 beats one at y 1, x 0.
        if (!best || std::tie(zones[i].y, zones[i].x, i) < std::tie(zones[*best].y, zones[*best].x, *best)) best = i;
    }
    return best;
}

}  // namespace

std::optional<std::size_t> sticky_zone(const StickyAllocation& allocation, std::string_view key) {
    for (const StickyEntry& entry : allocation) {
        if (entry.program == key) return entry.zone;
    }
    return std::nullopt;
}

// rects() converts and checks the whole list first, so one malformed zone throws even when
// `available` leaves it out. With no candidate left the result is absent.
std::optional<std::size_t> preferred_zone(const ZoneList& zones, const TargetPoint& target,
                                          std::optional<std::span<const std::size_t>> available) {
    const std::vector<Rect> rects = zones.rects();
    const TargetPoint point = _point(target);

    std::vector<std::size_t> candidates;
    if (available) {
        for (std::size_t i : *available) {
            // The range test has to come first because the caller's indices may exceed the list,
            // and rects[i] is read right after it. Repeated indices are dropped.
            if (i < rects.size() && usable(rects[i]) && !names(candidates, i)) candidates.push_back(i);
        }
    } else {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (usable(rects[i])) candidates.push_back(i);
        }
    }

    // Tuples compare from left to right and false sorts before true, so a zone containing the
    // point beats a nearer centre outside it. For point (0.25, 0.25), the left half {0, 0, 0.5, 1}
    // and a top strip {0, 0, 1, 0.3} both contain it; the squared distances 0.0625 and 0.0725 then
    // decide for the left half.
    auto rank = [&](std::size_t i) {
        const Rect& z = rects[i];
        bool outside = !(z.x <= point.x && point.x <= z.x + z.w && z.y <= point.y && point.y <= z.y + z.h);
        return std::make_tuple(outside, _distance(z, point), z.y, z.x, i);
    };
    std::optional<std::size_t> best;
    for (std::size_t i : candidates) {
        if (!best || rank(i) < rank(*best)) best = i;
    }
    return best;
}

std::optional<std::size_t> preferred_zone(const ZoneList& zones, const Json& target,
                                          std::optional<std::span<const std::size_t>> available) {
    return preferred_zone(zones, _point(target), available);
}

// `zones` and `occupied_rects` must share one coordinate system, since their overlap is measured
// directly. The choice falls back in steps: unreserved zones with room, then the overflow zone,
// then the top-left-most usable zone.
std::optional<std::size_t> choose_automatic_zone(const ZoneList& zones, const ZoneList& occupied_rects,
                                                 std::optional<std::size_t> overflow_index,
                                                 std::span<const std::size_t> reserved) {
    const std::vector<Rect> rects = zones.rects();
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (usable(rects[i])) eligible.push_back(i);
    }
    if (eligible.empty()) return std::nullopt;

    std::vector<std::size_t> available;
    for (std::size_t i : eligible) {
        if (!names(reserved, i)) available.push_back(i);
    }
    // With every usable zone reserved, ordinary windows share them.
    if (available.empty()) available = eligible;

    const std::vector<double> fractions = coverage_fractions(rects, occupied_rects);
    double least = fractions[available.front()];
    for (std::size_t i : available) least = std::min(least, fractions[i]);

    // The tolerance serves twice: a zone covered to within 1e-09 counts as full, and fractions
    // that differ only by rounding count as equal. Fractions 0.4, 0 and 0 leave the last two as
    // candidates, and position decides between them.
    if (least < 1 - placement_epsilon) {
        std::vector<std::size_t> candidates;
        for (std::size_t i : available) {
            if (fractions[i] <= least + placement_epsilon) candidates.push_back(i);
        }
        return top_left_most(rects, candidates);
    }
    // The test runs against `eligible`, not `available`, so once the available zones are full the
    // overflow zone is taken even if it is reserved.
    if (overflow_index && names(eligible, *overflow_index)) return overflow_index;
    return top_left_most(rects, eligible);
}

// The returned entries point into `rules`, which must stay alive and unchanged while they are
// used. A null value means no rules, while any other non-list throws.
std::vector<EnabledRule> _enabled_rules(const Json& rules) {
    std::vector<EnabledRule> out;
    if (rules.is_null()) return out;
    if (!rules.is_array()) throw ValidationError("Program rules must be a priority list.");
    std::unordered_set<std::string> seen;
    for (const Json& rule : rules) {
        if (!rule.is_object()) throw ValidationError("Invalid program rule.");
        auto program = rule.find(rule_key(RuleField::program));
        std::string key = program == rule.end() ? std::string() : program_key(*program);
        // A disabled rule is skipped before its key is recorded, so a later enabled rule for the
        // same program still takes effect.
        if (key.empty() || seen.contains(key) || !rule_enabled(rule)) continue;
        seen.insert(key);
        out.push_back({std::move(key), &rule});
    }
    return out;
}

// Zones are handed out greedily: an earlier rule picks first and later ones choose from what is
// left. If two running programs both remember (0.25, 0.25) in a layout of two halves, the first
// gets the left half and the second the right. The zones must be normalised, as the remembered
// points are.
StickyAllocation allocate_sticky(const ZoneList& zones, const Json& rules,
                                 std::span<const std::string> running_programs) {
    const std::vector<Rect> rects = zones.rects();
    std::vector<std::size_t> free_zones;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (usable(rects[i])) free_zones.push_back(i);
    }
    std::unordered_set<std::string> running;
    for (const std::string& program : running_programs) running.insert(program_key(std::string_view(program)));

    StickyAllocation allocation;
    for (const EnabledRule& entry : _enabled_rules(rules)) {
        if (free_zones.empty()) break;
        if (!running.contains(entry.key) || !rule_keeps(*entry.rule)) continue;
        std::optional<std::size_t> zone = preferred_zone(rects, _target_of(*entry.rule), free_zones);
        if (!zone) continue;  // cannot happen: every free zone is a usable candidate
        allocation.push_back({entry.key, *zone});
        std::erase(free_zones, *zone);
    }
    return allocation;
}

// A matching rule is settled before the placement settings are read, so remembered programs get
// their zone even with automatic placement switched off. An absent result means that no zone was
// chosen.
std::optional<std::size_t> choose_window_zone(std::string_view program, const ZoneList& zones_normalized,
                                              const ZoneList& zones_pixels, const Json& rules,
                                              const ZoneList& occupied_rects, const Json& placement,
                                              const StickyAllocation* sticky_allocations,
                                              std::span<const std::size_t> reserved) {
    // An index found in one list is used for the other, as with the overflow zone below, so both
    // lists must have equal length and the same order.
    if (zones_normalized.size() != zones_pixels.size())
        throw ValidationError("Normalized and pixel zones must describe the same layout.");
    if (!placement.is_null() && !placement.is_object())
        throw ValidationError("Invalid automatic placement settings.");

    const std::string key = program_key(program);
    if (!key.empty()) {
        for (const EnabledRule& entry : _enabled_rules(rules)) {
            if (entry.key != key) continue;
            // Without an allocation in force, a Keep rule falls through and is treated like any
            // other remembered point.
            if (rule_keeps(*entry.rule) && sticky_allocations) {
                // A Keep program without a zone stays where it is.
                std::optional<std::size_t> zone = sticky_zone(*sticky_allocations, key);
                // The allocation is passed in separately from the zones, so its index is checked
                // against the current list before it is returned.
                if (zone && *zone < zones_pixels.size()) return zone;
                return std::nullopt;
            }
            // Coverage and reservations play no part here: a remembered program goes to its
            // point's zone even if other windows fill it.
            return preferred_zone(zones_normalized, _target_of(*entry.rule));
        }
    }

    const Json no_settings = Json::object();
    const Json& settings = placement.is_object() ? placement : no_settings;
    // Only a stored falsy value turns placement off; a missing key leaves it on.
    if (settings.contains(spec_of(Setting::placement_enabled).key) &&
        !truthy(settings.at(spec_of(Setting::placement_enabled).key)))
        return std::nullopt;

    // The overflow point is resolved on every automatic choice, so a malformed one throws even
    // while zones still have room.
    std::optional<std::size_t> overflow =
        preferred_zone(zones_normalized, _target_of(settings, spec_of(Setting::placement_overflow_target).key));

    std::vector<std::size_t> all_reserved(reserved.begin(), reserved.end());
    if (sticky_allocations) {
        // Zones held by Keep programs join the caller's reserved ones. Duplicates do no harm,
        // because the list is only searched for membership.
        for (const StickyEntry& entry : *sticky_allocations) all_reserved.push_back(entry.zone);
    }
    return choose_automatic_zone(zones_pixels, occupied_rects, overflow, all_reserved);
}

}  // namespace tessiva
