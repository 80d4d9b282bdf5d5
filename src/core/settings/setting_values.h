#pragma once
// Small conversions shared by the settings checks.

#include <string>
#include <string_view>

#include "core/common/json.h"

namespace tessiva {

// `number` truncated toward zero, for the values stored as integers.
Json whole_number(const Json& value, double low, double high, std::string_view name);

// The text form of a scalar (a display id may have been written as a number).
std::string text_form(const Json& value, std::string_view what);

// A bound as the tables print it: integral values without a decimal part.
std::string bound_text(double bound);

// The work of validate_layout and normalize_config on values the caller
// gives up, which saves copying a large document.
void validate_layout_in_place(Json& layout);
Json normalize_owned_config(Json file);

}  // namespace tessiva
