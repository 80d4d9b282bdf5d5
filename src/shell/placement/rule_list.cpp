/*
 * Edits the rule array in place and converts between zone positions and the text shown for them.
 * Indexes count from zero in the code and from one in the text, so labels add one and
 * zone_of_choice takes it off again. zone_centre_target turns an index into a target point, and
 * rule_destination maps a rule's target back to a label.
 */
#include "shell/placement/rule_list.h"

#include <utility>

#include "core/common/errors.h"
#include "core/placement/placement_policy.h"
#include "core/settings/program_rule.h"

namespace tessiva {

RuleMoves rule_moves(std::size_t index, std::size_t count) {
    // Of three rules, index 0 offers only down and index 2 only up. Comparing index + 1 avoids
    // count - 1, which would wrap for an empty list.
    return {index > 0 && index < count, index + 1 < count};
}

bool move_rule(Json& rules, std::size_t index, int step) {
    if (!rules.is_array() || index >= rules.size()) return false;
    if (step < 0 && index == 0) return false;
    if (step > 0 && index + 1 >= rules.size()) return false;
    const std::size_t other = step < 0 ? index - 1 : index + 1;
    std::swap(rules[index], rules[other]);
    return true;
}

bool remove_rule(Json& rules, std::size_t index) {
    if (!rules.is_array() || index >= rules.size()) return false;
    rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::string rule_heading(std::size_t index, const Json& rule) {
    return std::to_string(index + 1) + ". " + rule_name(rule).value_or("");
}

std::vector<std::string> zone_choices(std::size_t count) {
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.push_back("Zone " + std::to_string(i + 1));
    return out;
}

std::string rule_destination(const Json& zones, const Json& rule) {
    if (!rule.is_object() || !rule.contains(rule_key(RuleField::target))) return {};
    try {
        if (auto zone = preferred_zone(ZoneList(zones), rule_target(rule))) return "Zone " + std::to_string(*zone + 1);
    } catch (const ValidationError&) {
        // A target the settings could not make sense of designates nothing;
        // choosing a destination writes a fresh one.
    }
    return {};
}

std::optional<std::size_t> zone_of_choice(const std::string& text) {
    std::size_t end = text.size();
    std::size_t start = end;
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    // Nine digits at most keep the number within even a 32-bit unsigned long, so stoul cannot
    // throw. "Zone 12" yields 11; text without trailing digits yields nothing.
    if (start == end || end - start > 9) return std::nullopt;
    const std::size_t number = std::stoul(text.substr(start));
    // Zero has no zone, and subtracting one would wrap to a huge index.
    if (number == 0) return std::nullopt;
    return number - 1;
}

Json zone_centre_target(const Json& zones, std::size_t index) {
    if (!zones.is_array() || index >= zones.size()) throw ValidationError("That zone is no longer available.");
    const Rect zone = _rect(zones[index]);
    return Json::array({zone.x + zone.w / 2, zone.y + zone.h / 2});
}

}  // namespace tessiva
