/*
 * Finds, fills in and builds the top-level members of a settings document held as one Json tree.
 * The const readers share a lookup that answers a missing member with null and leaves the document
 * alone, while the mutable overloads insert the member they are asked for, so merely calling one
 * can change the document. What they return refers into the tree or to a shared constant. An
 * object keeps its members in one growing array, so adding a top-level member can leave earlier
 * references dangling.
 */
#include "core/settings/document_members.h"

#include "core/common/errors.h"
#include "core/settings/layout_record.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

constexpr const char* kSchema = "schema";
constexpr const char* kSelected = "selected";
constexpr const char* kSlots = "slots";
constexpr const char* kRules = "program_rules";
constexpr const char* kLayouts = "layouts";
constexpr const char* kArchive = "archived_layouts";
constexpr const char* kRetired[] = {"wallpaper"};
constexpr const char* kFirstPreset = "My workspace";

// The null is static so that the reference outlives the call. Callers test the type of what they
// get and need no separate path for an absent key.
const Json& member(const Json& document, const char* key) {
    static const Json kNothing;
    if (!document.is_object()) return kNothing;
    const auto found = document.find(key);
    return found == document.end() ? kNothing : *found;
}

}  // namespace

int schema_of(const Json& document) {
    const Json& schema = member(document, kSchema);
    if (!schema.is_number_integer()) return 0;
    // The library stores unsigned and signed integers apart, so each is read in its own type. The
    // range is checked before the cast: 4294967297 cast first would typically become 1 and pass
    // for schema 1.
    if (schema.is_number_unsigned()) {
        const auto value = schema.get<std::uint64_t>();
        return value >= 1 && value <= 3 ? static_cast<int>(value) : 0;
    }
    const auto value = schema.get<std::int64_t>();
    return value >= 1 && value <= 3 ? static_cast<int>(value) : 0;
}

void set_current_schema(Json& document) { document[kSchema] = SCHEMA_VERSION; }

const std::string& selected_name(const Json& document) {
    static const std::string kNone;
    const Json& selected = member(document, kSelected);
    return selected.is_string() ? selected.get_ref<const std::string&>() : kNone;
}

void set_selected(Json& document, const std::string& name) { document[kSelected] = name; }

// Only the key is looked up, so a preset whose record is malformed still counts. Layouts that are
// not an object contain nothing.
bool has_selected(const Json& document) {
    const Json& selected = member(document, kSelected);
    return selected.is_string() && layouts_of(document).contains(selected.get_ref<const std::string&>());
}

const Json& layouts_of(const Json& document) { return member(document, kLayouts); }
// A missing or null member becomes an empty object; a value of another type is handed back
// unchanged.
Json& layouts_of(Json& document) {
    Json& layouts = document[kLayouts];
    if (layouts.is_null()) layouts = Json::object();
    return layouts;
}

const Json* selected_layout(const Json& document) {
    const Json& layouts = layouts_of(document);
    if (!layouts.is_object()) return nullptr;
    const auto found = layouts.find(selected_name(document));
    return found == layouts.end() ? nullptr : &*found;
}

const Json& slots_of(const Json& document) { return member(document, kSlots); }
// Unlike the layouts, a missing list stays null here, and has_slots answers false until the caller
// assigns an array.
Json& slots_of(Json& document) { return document[kSlots]; }
bool has_slots(const Json& document) { return slots_of(document).is_array(); }

const Json& rules_of(const Json& document) {
    static const Json kNone = Json::array();
    const Json& rules = member(document, kRules);
    return rules.is_null() ? kNone : rules;
}
// A value that is neither null nor a list throws here, whereas the const overload returns it as it
// is.
Json& rules_of(Json& document) {
    Json& rules = document[kRules];
    if (rules.is_null()) rules = Json::array();
    if (!rules.is_array()) throw ValidationError("Program rules must be a priority list.");
    return rules;
}

// A stored null counts as absent, the same as a missing key.
const Json* archive_of(const Json& document) {
    const Json& archive = member(document, kArchive);
    return archive.is_null() ? nullptr : &archive;
}
Json& archive_of(Json& document) {
    Json& archive = document[kArchive];
    if (archive.is_null()) archive = Json::object();
    return archive;
}

// Erasing an absent key does nothing, so this may run repeatedly, but the document must be an
// object or erase throws.
void remove_retired_members(Json& document) {
    for (const char* key : kRetired) document.erase(key);
}

Json default_document() {
    Json slots = Json::array({kFirstPreset});
    while (slots.size() < MAX_PRESETS) slots.push_back(nullptr);
    auto setting = [](Setting s) { return default_value(s); };
    auto group = [](SettingGroup g) { return default_group(g); };
    Json document = Json::object();
    document[kSchema] = SCHEMA_VERSION;
    document[spec_of(Setting::theme).key] = setting(Setting::theme);
    // The selection, the first slot and the key in the layouts must all use this one name, or
    // has_selected would be false for a fresh document.
    document[kSelected] = kFirstPreset;
    document[kSlots] = std::move(slots);
    document[spec_of(Setting::activation).key] = setting(Setting::activation);
    document[spec_of(Setting::preset_modifier).key] = setting(Setting::preset_modifier);
    document[spec_of(Setting::snap_tolerance).key] = setting(Setting::snap_tolerance);
    document[std::string(group_key(SettingGroup::overlay))] = group(SettingGroup::overlay);
    document[std::string(group_key(SettingGroup::placement))] = group(SettingGroup::placement);
    document[kRules] = Json::array();
    document[kLayouts] = Json::object({{kFirstPreset, default_layout()}});
    document[std::string(group_key(SettingGroup::highlight))] = group(SettingGroup::highlight);
    document[spec_of(Setting::shortcuts).key] = setting(Setting::shortcuts);
    return document;
}

}  // namespace tessiva
