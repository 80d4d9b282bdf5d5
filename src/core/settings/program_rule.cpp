/*
 * Gives access to the members of one stored program rule through a single table of key names. The
 * readers go through one lookup that answers null for anything absent, so they accept incomplete
 * rules, and the setters write a member without checking it.
 */
#include "core/settings/program_rule.h"

#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

const Json& field(const Json& rule, RuleField which) {
    // Static because a reference to it is returned. Otherwise the result points into the rule and
    // lasts only while that member stays in place.
    static const Json kNothing;
    if (!rule.is_object()) return kNothing;
    const auto found = rule.find(rule_key(which));
    return found == rule.end() ? kNothing : *found;
}

}  // namespace

const char* rule_key(RuleField which) {
    switch (which) {
        case RuleField::program: return "program";
        case RuleField::name: return "name";
        case RuleField::target: return "target";
        case RuleField::keep: return "keep";
        case RuleField::enabled: return "enabled";
    }
    return "";
}

std::string rule_program(const Json& rule) {
    const Json& program = field(rule, RuleField::program);
    return program.is_string() ? program.get<std::string>() : std::string();
}

std::optional<std::string> rule_name(const Json& rule) {
    const Json& name = field(rule, RuleField::name);
    if (!name.is_string()) return std::nullopt;
    return name.get<std::string>();
}

const Json& rule_target(const Json& rule) { return field(rule, RuleField::target); }

bool rule_keeps(const Json& rule) {
    const Json& keep = field(rule, RuleField::keep);
    return !keep.is_null() && truthy(keep);
}

bool rule_enabled(const Json& rule) {
    // Presence is tested first because the lookup gives null for both an absent member and a
    // stored null, and only the absent one reads as on.
    if (!rule.is_object() || !rule.contains(rule_key(RuleField::enabled))) return true;
    return truthy(field(rule, RuleField::enabled));
}

Json new_rule(const std::string& program, const std::string& name) {
    Json rule = Json::object();
    // Only two members are written; the readers supply keep off and enabled on.
    rule[rule_key(RuleField::program)] = program;
    rule[rule_key(RuleField::name)] = name;
    return rule;
}

void set_rule_target(Json& rule, Json target) { rule[rule_key(RuleField::target)] = std::move(target); }
void set_rule_keep(Json& rule, bool keep) { rule[rule_key(RuleField::keep)] = keep; }
void set_rule_enabled(Json& rule, bool enabled) { rule[rule_key(RuleField::enabled)] = enabled; }

}  // namespace tessiva
