#pragma once
// One remembered program rule as the settings document stores it: its
// fields read and written by name only here and in the loader.

#include <optional>
#include <string>

#include "core/common/json.h"

namespace tessiva {

enum class RuleField { program, name, target, keep, enabled };
const char* rule_key(RuleField field);

// The stored program text ("" when the rule has none or it is not text).
std::string rule_program(const Json& rule);
// The display name, when the rule has one as text.
std::optional<std::string> rule_name(const Json& rule);
// The stored destination (null when the rule has none).
const Json& rule_target(const Json& rule);
// Flags by truthiness; absent ones read as keep off, enabled on.
bool rule_keeps(const Json& rule);
bool rule_enabled(const Json& rule);

// A new rule for a program key and name, without destination.
Json new_rule(const std::string& program, const std::string& name);
void set_rule_target(Json& rule, Json target);
void set_rule_keep(Json& rule, bool keep);
void set_rule_enabled(Json& rule, bool enabled);

}  // namespace tessiva
