/*
 * Works out where a placed window belongs and whether two placements are of the same kind.
 * Rectangles are compared with a small tolerance, while layouts and displays are compared through
 * one canonical text built from their JSON. That text depends on the display's work area and scale
 * as well as its id, so a change to either puts later placements in a different group.
 */
#include "shell/management/placed_window.h"

#include <cmath>
#include <map>

#include "core/gestures/zone_span.h"

namespace tessiva {

// A fixed size is applied to the union of the span, not to each zone in turn.
std::optional<Rect> PlacementRecord::target_in(const std::vector<Rect>& zone_targets) const {
    const std::optional<Rect> target = span_bounds(zone_targets, zones());
    if (!target) return std::nullopt;
    return place_in(*target);
}

// The tolerance does not add up safely over several steps: widths 800 and 802 match, as do 802 and
// 804, but 800 and 804 do not. Compare with the wanted rectangle, not with the last one seen.
bool rect_matches(const Rect& actual, const Rect& desired) {
    return std::abs(actual.x - desired.x) <= 2 && std::abs(actual.y - desired.y) <= 2 &&
           std::abs(actual.w - desired.w) <= 2 && std::abs(actual.h - desired.h) <= 2;
}

Json display_to_json(const DisplayRecord& display) {
    Json out = Json::object();
    out["id"] = display.id;
    out["work"] = display.work.to_json();
    out["screen"] = display.screen.to_json();
    out["primary"] = display.primary;
    out["scale"] = display.scale;
    return out;
}

namespace {

// nlohmann::json (not ordered) keeps object keys sorted; integers become
// reals so that 7 and 7.0 give the same text, as they compare equal.
nlohmann::json canonical(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, member] : value.items()) out[key] = canonical(member);
            return out;
        }
        case Json::value_t::array: {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& member : value) out.push_back(canonical(member));
            return out;
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return nlohmann::json(value.get<double>());
        case Json::value_t::boolean:
            return nlohmann::json(value.get<bool>());
        case Json::value_t::string:
            return nlohmann::json(value.get<std::string>());
        // Null and any other kind of value become null.
        default:
            return nlohmann::json();
    }
}

}  // namespace

std::string placement_group(const Json& layout, const DisplayRecord& display) {
    nlohmann::json group = nlohmann::json::object();
    group["layout"] = canonical(layout);
    group["monitor"] = canonical(display_to_json(display));
    return group.dump();
}

}  // namespace tessiva
