#pragma once
// Reading the document's nine preset slots.

#include <optional>
#include <string>

#include "core/common/json.h"

namespace tessiva {

// The preset name at position slot, or absent when it is out of range, null or "".
std::optional<std::string> slot_name(const Json& document, int slot);
// The lowest empty position, or absent when all nine are filled.
std::optional<int> first_empty_slot(const Json& document);
// The position that holds name, or absent.
std::optional<int> slot_of(const Json& document, const std::string& name);
// Length of UTF-8 text in code points.
std::size_t code_points(const std::string& utf8);

}  // namespace tessiva
