#pragma once
// Parsing JSON text into an ordered tree in time linear in the text.

#include <string_view>

#include "core/common/json.h"

namespace tessiva {

// The same tree as Json::parse (and the same exceptions on malformed text),
// built without searching each object's keys on every insertion: a repeated
// key keeps its first position and takes the last value, as there.
Json parse_ordered_json(std::string_view text);

}  // namespace tessiva
