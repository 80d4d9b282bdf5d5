#pragma once
// The program key: the canonical form of an executable path that identifies
// a program everywhere (rules, window snapshots, the rules view).

#include <string>
#include <string_view>

#include "core/common/json.h"

namespace tessiva {

// Empty when the identity is missing (not text, blank, or only quotes).
std::string program_key(const Json& value);
std::string program_key(std::string_view path);

// The case mapping Windows uses to compare file names (invariant locale).
// UTF-8 in, UTF-8 out. Each build provides its own implementation.
std::string lower_invariant(std::string_view utf8);

}  // namespace tessiva
