#pragma once
// The "Remembered programs" list of the Windows & rules view: the settings
// document's program_rules in priority order, edited in place. What each
// rule shows and how the list changes; saving and telling the controller is
// the view's part.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/common/json.h"

namespace tessiva {

inline constexpr const char* DESTINATION_REMEMBERED =
    "Destination remembered. Reapply to move currently open windows.";

// Which of "Up" and "Down" a rule at this position offers.
struct RuleMoves {
    bool up = false;
    bool down = false;
    friend bool operator==(const RuleMoves&, const RuleMoves&) = default;
};
RuleMoves rule_moves(std::size_t index, std::size_t count);

// Swaps the rule with its neighbour above (step -1) or below (+1); false,
// and nothing changes, at either end of the list.
bool move_rule(Json& rules, std::size_t index, int step);

// Takes the rule out of the list; false when there is none at that position.
bool remove_rule(Json& rules, std::size_t index);

// "{i + 1}. {name}".
std::string rule_heading(std::size_t index, const Json& rule);

// "Zone 1" ... "Zone {count}".
std::vector<std::string> zone_choices(std::size_t count);

// "Zone {k + 1}" for the zone the rule's target point designates among the
// preset's zones; empty when none is designated (no usable zone, or no
// readable target).
std::string rule_destination(const Json& zones, const Json& rule);

// The zone index a choice names: the number at the end of the text minus one.
std::optional<std::size_t> zone_of_choice(const std::string& text);

// The centre of a zone in the preset's normalised space, [x + w/2, y + h/2].
// A zone the preset lacks is a ValidationError.
Json zone_centre_target(const Json& zones, std::size_t index);

}  // namespace tessiva
