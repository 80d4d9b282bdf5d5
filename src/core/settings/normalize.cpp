// Normalisation of a parsed settings document: defaults filled in, every
// checked value validated, schema-1 documents migrated to numbered slots.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings_document.h"
#include "core/settings/setting_values.h"
#include "core/placement/program_key.h"
#include "core/common/text_trim.h"

namespace tessiva {
namespace {

// Returns a reference, possibly to the fallback itself, so the fallback must outlive the result;
// the callers here pass static values. A stored null is returned as it is, not replaced.
const Json& value_or(const Json& record, const char* key, const Json& fallback) {
    const auto found = record.find(key);
    return found == record.end() ? fallback : *found;
}

// The defaults with the file's keys laid over them: missing keys keep their
// defaults, keys of the file only follow in file order.
Json overlay(Json base, Json&& file, const char* what) {
    if (!file.is_object()) throw ConversionError(std::string(what) + " must be a record of settings.");
    // A key replaces the whole default value, without merging deeper. A file whose overlay group
    // holds only a border leaves just that border here, and normalize_group later lays it over the
    // group's own defaults.
    for (auto& [key, value] : file.items()) base[key] = std::move(value);
    return base;
}

// Splits the presets of an old document into those that get a numbered slot and those moved to the
// archive. It relies on the caller having checked that there is a preset and that the selected one
// exists: active.back() needs a non-empty list.
void migrate_schema_1(Json& document) {
    Json& layouts = document["layouts"];
    std::vector<std::string> names;
    for (const auto& [name, record] : layouts.items()) names.push_back(name);
    std::vector<std::string> active(names.begin(), names.begin() + std::min<std::size_t>(names.size(), MAX_PRESETS));
    const std::string& selected = document["selected"].get_ref<const std::string&>();
    // The selected preset must keep a slot. With nine slots and eleven presets of which the
    // eleventh is selected, it takes the ninth place and the former ninth goes to the archive.
    if (std::find(active.begin(), active.end(), selected) == active.end()) active.back() = selected;

    Json kept = Json::object();
    for (const std::string& name : active) kept[name] = layouts[name];
    std::vector<std::string> archived;
    for (const std::string& name : names) {
        if (!kept.contains(name)) archived.push_back(name);
    }
    if (!archived.empty()) {
        Json& archive = document["archived_layouts"];
        // An absent archive comes back from the lookup as null and starts as an empty record; an
        // existing one is extended, and a preset of the same name in it is overwritten.
        if (archive.is_null()) archive = Json::object();
        if (!archive.is_object()) throw ConversionError("Archived presets must be a record of presets.");
        for (const std::string& name : archived) archive[name] = layouts[name];
    }
    // Replaced only now, because the kept and the archived records are both copied out of the old
    // layouts.
    layouts = std::move(kept);
    Json slots = Json::array();
    // Slots follow the order of the active names and the rest are null: three presets give three
    // names and six nulls.
    for (const std::string& name : active) slots.push_back(name);
    while (slots.size() < MAX_PRESETS) slots.push_back(nullptr);
    document["slots"] = std::move(slots);
}

// Slots and layouts must name exactly the same presets. Gaps are allowed, so a null between two
// names is fine.
void check_slots(const Json& slots, const Json& layouts) {
    if (!slots.is_array() || slots.size() != MAX_PRESETS) {
        throw ValidationError("Preset slots must contain exactly nine positions.");
    }
    std::set<std::string> named;
    for (const Json& slot : slots) {
        if (slot.is_null()) continue;
        // insert reports false for a name already seen, so one test catches both a non-text slot
        // and a preset placed twice.
        if (!slot.is_string() || !named.insert(slot.get<std::string>()).second) {
            throw ValidationError("Each preset must have its own numbered slot.");
        }
    }
    std::set<std::string> saved;
    for (const auto& [name, record] : layouts.items()) saved.insert(name);
    // Comparing both sets catches either mismatch: a slot naming an unknown preset and a preset
    // that has no slot.
    if (named != saved) throw ValidationError("Preset slots and saved layouts do not match.");
}

// A group of the table: the defaults with the file's keys laid over them,
// then each checked setting through its rule, colours first.
Json normalize_group(SettingGroup group, Json&& file_group, const char* what) {
    Json object = overlay(default_group(group), std::move(file_group), what);
    // The two passes decide which error is reported: with a bad colour and a bad number in one
    // group, the colour is named first. Settings not marked for checking on load keep the file's
    // value.
    for (const bool colours : {true, false}) {
        for (const SettingSpec& spec : setting_table()) {
            if (spec.group != group || !spec.checked_on_load || (spec.type == SettingType::colour) != colours) continue;
            // Tested before object[spec.key] is used, since that lookup would insert a null for an
            // optional setting the file never had.
            if (!spec.in_every_document && !object.contains(spec.key)) continue;
            object[spec.key] = checked_value(spec.id, object[spec.key]);
        }
    }
    return object;
}

// Builds one clean rule and records its key in seen, which the whole list shares, so duplicates
// are found across rules.
Json normalize_rule(const Json& rule, std::set<std::string>& seen) {
    if (!rule.is_object()) throw ValidationError("Invalid program rule.");
    static const Json kNothing;
    const Json& program = value_or(rule, "program", kNothing);
    const char* kNoIdentity = "A program rule needs an executable identity.";
    if (!program.is_string()) throw ValidationError(kNoIdentity);
    const std::string& text = program.get_ref<const std::string&>();
    if (trim_white_space(text).empty() || text.find('\0') != std::string::npos) throw ValidationError(kNoIdentity);
    std::string key = program_key(program);
    // A doubly quoted path loses one pair of quotes per key computation; keep
    // going until the key is stable, so a saved rule reads back unchanged.
    for (std::string again = program_key(std::string_view(key)); again != key && !key.empty();
         again = program_key(std::string_view(key))) {
        // The loop's step computes a fresh key before the next comparison, so the moved-from text
        // is never read. The loop ends when a key reproduces itself or becomes empty.
        key = std::move(again);
    }
    if (key.empty()) throw ValidationError(kNoIdentity);
    // Uniqueness is tested on the stable key, so two spellings that reduce to one key count as the
    // same program.
    if (!seen.insert(key).second) throw ValidationError("Each program can have only one remembered rule.");

    Json name = value_or(rule, "name", kNothing);
    // An empty or missing name becomes the last part of the key: c:\tools\app.exe gives app.exe,
    // and a key without a backslash is used whole. This must happen before the key is moved into
    // the record.
    if (!truthy(name)) name = key.substr(key.find_last_of('\\') == std::string::npos ? 0 : key.find_last_of('\\') + 1);
    if (!name.is_string()) throw ValidationError("Invalid program name.");

    static const Json kNotKept = false;
    static const Json kEnabled = true;
    // Only the five members set below survive; anything else in the file's rule is dropped.
    Json normalized = Json::object();
    normalized["program"] = std::move(key);
    normalized["name"] = std::move(name);
    normalized["target"] = target_point(value_or(rule, "target", kNothing));
    normalized["keep"] = truthy(value_or(rule, "keep", kNotKept));
    normalized["enabled"] = truthy(value_or(rule, "enabled", kEnabled));
    return normalized;
}

// Keeps the order of the list, which is the priority of the rules. One invalid rule rejects the
// whole list.
Json normalize_rules(const Json& rules) {
    if (!rules.is_array()) throw ValidationError("Program rules must be a priority list.");
    Json normalized = Json::array();
    std::set<std::string> seen;
    for (const Json& rule : rules) normalized.push_back(normalize_rule(rule, seen));
    return normalized;
}

}  // namespace

Json normalize_config(const Json& file) {
    // Refuses an unsupported version before the document is copied; the copy keeps the caller's
    // document unchanged.
    if (schema_of(file) == 0) throw ValidationError("Unsupported settings version.");
    return normalize_owned_config(Json(file));
}

Json normalize_owned_config(Json file) {
    // Read before the file is moved into the overlay and the schema is set to the current one; the
    // migration below depends on the original number.
    const int schema = schema_of(file);
    if (schema == 0) throw ValidationError("Unsupported settings version.");

    Json document = overlay(defaults(), std::move(file), "The settings file");
    set_current_schema(document);

    Json& layouts = layouts_of(document);
    if (!layouts.is_object() || layouts.empty()) throw ValidationError("Keep at least one preset.");
    // Runs before the migration, so presets that end up in the archive have been validated as
    // well.
    for (auto& [name, record] : layouts.items()) validate_layout_in_place(record);

    if (!has_selected(document)) throw ValidationError("Selected layout is missing.");

    // Must precede the slot check: a schema 1 document gets its slots from the migration, which
    // replaces whatever the overlay left there.
    if (schema == 1) migrate_schema_1(document);
    check_slots(slots_of(document), layouts_of(document));

    // The lookup inserts a null when the key is absent, so an optional setting needs a contains
    // test before it goes through this helper.
    auto top = [&document](Setting setting) -> Json& { return document[spec_of(setting).key]; };
    top(Setting::theme) = checked_value(Setting::theme, top(Setting::theme));
    auto group = [&document](SettingGroup g) -> Json& { return document[std::string(group_key(g))]; };
    group(SettingGroup::highlight) =
        normalize_group(SettingGroup::highlight, std::move(group(SettingGroup::highlight)), "The highlight");
    group(SettingGroup::overlay) =
        normalize_group(SettingGroup::overlay, std::move(group(SettingGroup::overlay)), "The zone overlay");
    // Tested here so that a placement value that is no record gives a ValidationError; the overlay
    // inside normalize_group would throw a ConversionError instead.
    if (!group(SettingGroup::placement).is_object()) throw ValidationError("Invalid automatic placement settings.");
    group(SettingGroup::placement) =
        normalize_group(SettingGroup::placement, std::move(group(SettingGroup::placement)), "Automatic placement");
    Json& rules = document["program_rules"];
    rules = normalize_rules(rules);
    for (Setting setting : {Setting::activation, Setting::preset_modifier, Setting::snap_tolerance})
        top(setting) = checked_value(setting, top(setting));
    // Written only once set, so only checked where a document has it.
    if (document.contains(spec_of(Setting::span_key).key))
        top(Setting::span_key) = checked_value(Setting::span_key, top(Setting::span_key));
    remove_retired_members(document);
    return document;
}

}  // namespace tessiva
