/*
 * Maps between zone numbers and a stored target point. A choice is saved as the centre of its
 * zone, and preferred_zone later finds the index for that point again.
 */
#include "shell/settings_views/overflow_choice.h"

#include "core/common/errors.h"
#include "core/placement/placement_policy.h"

namespace tessiva {

std::vector<std::string> overflow_choices(const Json& preset) {
    std::vector<std::string> out;
    const Json zones = preset.value("zones", Json::array());
    for (std::size_t i = 0; i < zones.size(); ++i) out.push_back("Zone " + std::to_string(i + 1));
    return out;
}

std::size_t overflow_choice(const Json& preset, const Json& target) {
    const Json zones = preset.value("zones", Json::array());
    try {
        // No match and a target refused with ValidationError both give index 0, the first choice,
        // even when the preset has no zones.
        return preferred_zone(ZoneList(zones), target).value_or(0);
    } catch (const ValidationError&) {
        return 0;
    }
}

Json overflow_target_of_zone(const Json& preset, std::size_t index) {
    // at() throws for a missing zone or field. A zone with x 0.5, y 0, w 0.5 and h 1 gives [0.75,
    // 0.5].
    const Json& zone = preset.at("zones").at(index);
    const double x = zone.at("x").get<double>(), y = zone.at("y").get<double>();
    const double w = zone.at("w").get<double>(), h = zone.at("h").get<double>();
    return Json::array({x + w / 2, y + h / 2});
}

}  // namespace tessiva
