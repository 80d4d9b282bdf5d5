#pragma once
// The overflow destination of new-window placement as the settings view
// offers it: one choice per zone of the selected preset.

#include <cstddef>
#include <string>
#include <vector>

#include "core/common/json.h"

namespace tessiva {

// "Zone 1" ... "Zone {n}".
std::vector<std::string> overflow_choices(const Json& preset);
// The zone the stored target designates (0 when none does).
std::size_t overflow_choice(const Json& preset, const Json& target);
// The centre of zone `index` as a target point [x + w / 2, y + h / 2].
Json overflow_target_of_zone(const Json& preset, std::size_t index);

}  // namespace tessiva
