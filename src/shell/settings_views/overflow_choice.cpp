/*
 * Maps between the stored overflow target and the view's list, where a position in the list is a
 * zone index. Reading falls back to the first zone when no zone is found or validation fails;
 * writing stores the zone's centre.
 */
#include "shell/settings_views/overflow_choice.h"

#include "core/common/errors.h"
#include "core/placement/placement_policy.h"
#include "core/settings/layout_record.h"

namespace tessiva {

std::vector<std::string> overflow_choices(const Json& preset) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < zone_count(preset); ++i) out.push_back("Zone " + std::to_string(i + 1));
    return out;
}

std::size_t overflow_choice(const Json& preset, const Json& target) {
    const Json& zones = stored_zones(preset);
    try {
        return preferred_zone(ZoneList(zones.is_array() ? zones : Json::array()), target).value_or(0);
    } catch (const ValidationError&) {
        return 0;
    }
}

Json overflow_target_of_zone(const Json& preset, std::size_t index) {
    const Rect zone = zone_fractions(layout_zones(preset).at(index));
    // A zone with x 0.5 and w 0.5 gives 0.75.
    return Json::array({zone.x + zone.w / 2, zone.y + zone.h / 2});
}

}  // namespace tessiva
