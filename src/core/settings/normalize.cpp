// Normalisation of a parsed settings document: defaults filled in, every
// checked value validated, schema-1 documents migrated to numbered slots.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "core/settings/setting_values.h"
#include "core/placement/program_key.h"
#include "core/common/text_trim.h"

namespace tessiva {
namespace {

// Returns a reference, possibly to the fallback itself, so the fallback must outlive the result.
// That is why the callers below pass static values.
const Json& value_or(const Json& record, const char* key, const Json& fallback) {
    const auto found = record.find(key);
    return found == record.end() ? fallback : *found;
}

// Gives the version, 1 to 3, or 0 for whatever is not supported: no record, no schema, a real such
// as 2.0, or 4.
int schema_of(const Json& document) {
    if (!document.is_object()) return 0;
    const auto found = document.find("schema");
    if (found == document.end() || !found->is_number_integer()) return 0;
    // Signed and unsigned integers both pass is_number_integer. They are read in their own type,
    // so a huge unsigned value is not wrapped into the valid range before it is compared.
    if (found->is_number_unsigned()) {
        const auto schema = found->get<std::uint64_t>();
        return schema <= 3 ? static_cast<int>(schema) : 0;
    }
    const auto schema = found->get<std::int64_t>();
    return schema >= 1 && schema <= 3 ? static_cast<int>(schema) : 0;
}

// The defaults with the file's keys laid over them: missing keys keep their
// defaults, keys of the file only follow in file order.
Json overlay(Json base, Json&& file, const char* what) {
    if (!file.is_object()) throw ConversionError(std::string(what) + " must be a record of settings.");
    // Replaces whole members and does not merge deeper. A highlight record from the file displaces
    // the default one entirely; the normalize functions below overlay again to fill its gaps.
    for (auto& [key, value] : file.items()) base[key] = std::move(value);
    return base;
}

// Gives presets without slots their numbers and archives those that do not fit. The caller must
// have checked that layouts is a record with at least one preset and that selected names one of
// them; otherwise active.back() has no element or layouts[name] would add an empty preset.
void migrate_schema_1(Json& document) {
    Json& layouts = document["layouts"];
    std::vector<std::string> names;
    for (const auto& [name, record] : layouts.items()) names.push_back(name);
    std::vector<std::string> active(names.begin(), names.begin() + std::min<std::size_t>(names.size(), MAX_PRESETS));
    const std::string& selected = document["selected"].get_ref<const std::string&>();
    // The selected preset must keep a slot, so it takes the last one if it falls outside the first
    // ones. With nine slots, twelve presets and the eleventh selected, the first eight stay, the
    // eleventh gets slot nine, and the ninth, tenth and twelfth are archived.
    if (std::find(active.begin(), active.end(), selected) == active.end()) active.back() = selected;

    Json kept = Json::object();
    for (const std::string& name : active) kept[name] = layouts[name];
    std::vector<std::string> archived;
    for (const std::string& name : names) {
        if (!kept.contains(name)) archived.push_back(name);
    }
    if (!archived.empty()) {
        Json& archive = document["archived_layouts"];
        if (archive.is_null()) archive = Json::object();
        if (!archive.is_object()) throw ConversionError("Archived presets must be a record of presets.");
        for (const std::string& name : archived) archive[name] = layouts[name];
    }
    layouts = std::move(kept);
    Json slots = Json::array();
    // Slot order is the order of active; unused positions are null, which check_slots skips.
    for (const std::string& name : active) slots.push_back(name);
    while (slots.size() < MAX_PRESETS) slots.push_back(nullptr);
    document["slots"] = std::move(slots);
}

void check_slots(const Json& slots, const Json& layouts) {
    if (!slots.is_array() || slots.size() != MAX_PRESETS) {
        throw ValidationError("Preset slots must contain exactly nine positions.");
    }
    std::set<std::string> named;
    for (const Json& slot : slots) {
        if (slot.is_null()) continue;
        // The insert reports false for a name already seen, so this one test catches duplicates as
        // well as non-text entries.
        if (!slot.is_string() || !named.insert(slot.get<std::string>()).second) {
            throw ValidationError("Each preset must have its own numbered slot.");
        }
    }
    std::set<std::string> saved;
    for (const auto& [name, record] : layouts.items()) saved.insert(name);
    // Compared as sets, so order does not matter, but both directions do: a preset without a slot
    // fails, and so does a slot naming no preset. This also limits the number of presets to the
    // number of slots.
    if (named != saved) throw ValidationError("Preset slots and saved layouts do not match.");
}

Json normalize_highlight(Json&& file_highlight) {
    // The overlay comes first so that each key read below exists. Keys it does not know are kept.
    Json highlight = overlay(defaults()["highlight"], std::move(file_highlight), "The highlight");
    highlight["color"] = color(highlight["color"]);
    highlight["thickness"] = whole_number(highlight["thickness"], 1, 20, "thickness");
    highlight["spread"] = whole_number(highlight["spread"], 0, 60, "spread");
    highlight["strength"] = whole_number(highlight["strength"], 0, 100, "strength");
    highlight["corner_radius"] = whole_number(highlight["corner_radius"], 0, 32, "corner_radius");
    return highlight;
}

Json normalize_overlay(Json&& file_overlay) {
    Json style = overlay(defaults()["overlay"], std::move(file_overlay), "The zone overlay");
    for (const char* key : {"border", "fill", "shade"}) style[key] = color(style[key]);
    style["fill_opacity"] = whole_number(style["fill_opacity"], 0, 100, "fill_opacity");
    style["shade_opacity"] = whole_number(style["shade_opacity"], 0, 100, "shade_opacity");
    style["border_width"] = whole_number(style["border_width"], 1, 10, "Border width");
    style["corner_radius"] = whole_number(style["corner_radius"], 0, 32, "Corner radius");
    return style;
}

Json normalize_placement(Json&& file_placement) {
    // Tested before overlay, which would report the same problem as a ConversionError.
    if (!file_placement.is_object()) throw ValidationError("Invalid automatic placement settings.");
    Json placement = overlay(defaults()["placement"], std::move(file_placement), "Automatic placement");
    placement["enabled"] = truthy(placement["enabled"]);
    placement["overflow_target"] = target_point(placement["overflow_target"]);
    return placement;
}

// seen collects the keys of the rules accepted so far and is shared across the whole list, so
// duplicates are found between rules.
Json normalize_rule(const Json& rule, std::set<std::string>& seen) {
    if (!rule.is_object()) throw ValidationError("Invalid program rule.");
    static const Json kNothing;
    // A missing program becomes null and so fails the same text test as one of the wrong type.
    const Json& program = value_or(rule, "program", kNothing);
    const char* kNoIdentity = "A program rule needs an executable identity.";
    if (!program.is_string()) throw ValidationError(kNoIdentity);
    const std::string& text = program.get_ref<const std::string&>();
    // Text that is only white space identifies nothing, and an embedded null character is refused
    // before a key is made.
    if (trim_white_space(text).empty() || text.find('\0') != std::string::npos) throw ValidationError(kNoIdentity);
    std::string key = program_key(program);
    // A doubly quoted path loses one pair of quotes per key computation; keep
    // going until the key is stable, so a saved rule reads back unchanged.
    for (std::string again = program_key(std::string_view(key)); again != key && !key.empty();
         again = program_key(std::string_view(key))) {
        key = std::move(again);
    }
    if (key.empty()) throw ValidationError(kNoIdentity);
    // Uniqueness is judged on the stable key, so two spellings that lead to the same key count as
    // one program.
    if (!seen.insert(key).second) throw ValidationError("Each program can have only one remembered rule.");

    Json name = value_or(rule, "name", kNothing);
    // Without a usable name, the part after the last backslash serves: c:\tools\app.exe gives
    // app.exe. A key with no backslash is taken whole. This must come before key is moved into the
    // result.
    if (!truthy(name)) name = key.substr(key.find_last_of('\\') == std::string::npos ? 0 : key.find_last_of('\\') + 1);
    if (!name.is_string()) throw ValidationError("Invalid program name.");

    static const Json kNotKept = false;
    static const Json kEnabled = true;
    // Built from nothing, so a rule keeps just these five keys and any others in the file are
    // dropped.
    Json normalized = Json::object();
    normalized["program"] = std::move(key);
    normalized["name"] = std::move(name);
    normalized["target"] = target_point(value_or(rule, "target", kNothing));
    // A rule that leaves these out is not kept but is enabled.
    normalized["keep"] = truthy(value_or(rule, "keep", kNotKept));
    normalized["enabled"] = truthy(value_or(rule, "enabled", kEnabled));
    return normalized;
}

Json normalize_rules(const Json& rules) {
    if (!rules.is_array()) throw ValidationError("Program rules must be a priority list.");
    Json normalized = Json::array();
    std::set<std::string> seen;
    // List order is priority, so the rules stay in the order of the file.
    for (const Json& rule : rules) normalized.push_back(normalize_rule(rule, seen));
    return normalized;
}

Json normalize_activation(const Json& activation) {
    const char* kMessage = "Choose one or two different activation keys.";
    if (!activation.is_array() || activation.empty() || activation.size() > 2) throw ValidationError(kMessage);
    if (activation.size() == 2 && activation[0] == activation[1]) throw ValidationError(kMessage);
    Json keys = Json::array();
    for (const Json& key : activation) keys.push_back(virtual_key(key));
    return keys;
}

}  // namespace

// Checks the version before copying, so an unsupported document is refused without the cost of a
// copy.
Json normalize_config(const Json& file) {
    if (schema_of(file) == 0) throw ValidationError("Unsupported settings version.");
    return normalize_owned_config(Json(file));
}

// Takes the document over and moves its parts into the result. The version is tested here too,
// since this function can be called directly.
Json normalize_owned_config(Json file) {
    // Must be read before the overlay, which moves the members out of file. The local value also
    // remembers the original version after the document is marked as 3.
    const int schema = schema_of(file);
    if (schema == 0) throw ValidationError("Unsupported settings version.");

    Json document = overlay(defaults(), std::move(file), "The settings file");
    document["schema"] = 3;

    Json& layouts = document["layouts"];
    if (!layouts.is_object() || layouts.empty()) throw ValidationError("Keep at least one preset.");
    // Covers each preset before migration, so those about to be archived are validated too.
    for (auto& [name, record] : layouts.items()) validate_layout_in_place(record);

    const Json& selected = document["selected"];
    if (!selected.is_string() || !document["layouts"].contains(selected.get<std::string>())) {
        throw ValidationError("Selected layout is missing.");
    }

    // Runs after the layout and selection checks it depends on, and before check_slots, because a
    // version 1 document gets its slots here. Version 2 goes straight to the check.
    if (schema == 1) migrate_schema_1(document);
    check_slots(document["slots"], document["layouts"]);

    static const std::set<std::string> kThemes = {"light", "light-gray", "gray", "black"};
    const Json& theme = document["theme"];
    // An unknown theme falls back to a default instead of making the whole file fail, unlike the
    // values checked around it.
    if (!theme.is_string() || !kThemes.contains(theme.get<std::string>())) document["theme"] = "light-gray";

    // Each part is moved out, completed and stored back under its own key, so the order of the
    // document does not change.
    document["highlight"] = normalize_highlight(std::move(document["highlight"]));
    document["overlay"] = normalize_overlay(std::move(document["overlay"]));
    document["placement"] = normalize_placement(std::move(document["placement"]));
    document["program_rules"] = normalize_rules(document["program_rules"]);
    document["activation"] = normalize_activation(document["activation"]);
    document["preset_modifier"] = virtual_key(document["preset_modifier"]);
    document["snap_tolerance"] = whole_number(document["snap_tolerance"], 0, 40, "Alignment tolerance");
    // This key is dropped from whatever the file held. It comes last because erasing shifts the
    // members after it, which would upset references still in use.
    document.erase("wallpaper");
    return document;
}

}  // namespace tessiva
