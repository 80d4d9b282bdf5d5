// Conversion of the accepted zone, rectangle and target-point shapes.

#include "core/settings/layout_record.h"
#include "core/settings/program_rule.h"
#include <cmath>

#include "core/common/errors.h"
#include "core/placement/placement_policy.h"

namespace tessiva {
namespace {

constexpr const char* coordinates_not_finite = "Window and zone coordinates must be finite.";
constexpr const char* point_not_finite = "Remembered zone coordinates must be finite.";

// A value of another shape gets the same sentence as a non-finite one: to the
// user both are coordinates the program cannot use.
double coordinate(const Json& value, const char* sentence) {
    // The type is tested before get<double>(), so text or null ends in the ValidationError given
    // by `sentence` and not in an exception of the JSON library.
    if (!value.is_number()) throw ValidationError(sentence);
    double v = value.get<double>();
    if (!std::isfinite(v)) throw ValidationError(sentence);
    return v;
}

}  // namespace

Rect _rect(const Rect& value) {
    // Only finiteness is checked. Zero or negative sizes pass through and are sorted out later by
    // the functions that choose zones.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.w) ||
        !std::isfinite(value.h))
        throw ValidationError(coordinates_not_finite);
    return value;
}

// Records are read by key, so additional keys are ignored; lists are read by position and must
// hold exactly four numbers.
Rect _rect(const Json& value) {
    if (value.is_object()) {
        auto field = [&](int which) {
            auto it = value.find(zone_key(which));
            if (it == value.end()) throw ValidationError(coordinates_not_finite);
            return coordinate(*it, coordinates_not_finite);
        };
        return Rect{field(0), field(1), field(2), field(3)};
    }
    if (value.is_array() && value.size() == 4) {
        return Rect{coordinate(value[0], coordinates_not_finite), coordinate(value[1], coordinates_not_finite),
                    coordinate(value[2], coordinates_not_finite), coordinate(value[3], coordinates_not_finite)};
    }
    throw ValidationError(coordinates_not_finite);
}

TargetPoint _point(const TargetPoint& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) throw ValidationError(point_not_finite);
    return value;
}

TargetPoint _point(const Json& value) {
    if (!value.is_array() || value.size() != 2) throw ValidationError(point_not_finite);
    return TargetPoint{coordinate(value[0], point_not_finite), coordinate(value[1], point_not_finite)};
}

// Without `key` the rule's own target field is read. A missing or null target gives the default
// point, but one that is present and malformed throws, so a damaged setting is not silently
// replaced.
TargetPoint _target_of(const Json& record, const char* key) {
    if (!record.is_object()) return default_target_point;
    auto it = record.find(key ? key : rule_key(RuleField::target));
    if (it == record.end() || it->is_null()) return default_target_point;
    return _point(*it);
}

// The square root is left out because callers only compare distances, and squaring keeps their
// order. Zone {0.5, 0, 0.5, 1} and point (0.25, 0.25) give 0.5² + 0.25² = 0.3125.
double _distance(const Rect& zone, const TargetPoint& point) {
    double dx = zone.x + zone.w / 2 - point.x;
    double dy = zone.y + zone.h / 2 - point.y;
    return dx * dx + dy * dy;
}

// Items are counted without being checked, so a valid size does not mean that rects() will
// succeed.
std::size_t ZoneList::size() const {
    if (!json_) return rects_.size();
    return json_->is_array() ? json_->size() : 0;
}

// Each call converts and checks the source again and returns a fresh copy, so callers fetch it
// once and keep the result.
std::vector<Rect> ZoneList::rects() const {
    std::vector<Rect> out;
    if (!json_) {
        out.reserve(rects_.size());
        for (const Rect& r : rects_) out.push_back(_rect(r));
        return out;
    }
    // null stands for "no zones"; any other non-list is a shape we cannot read.
    if (json_->is_null()) return out;
    if (!json_->is_array()) throw ValidationError(coordinates_not_finite);
    out.reserve(json_->size());
    for (const Json& item : *json_) out.push_back(_rect(item));
    return out;
}

}  // namespace tessiva
