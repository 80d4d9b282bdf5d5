/*
 * Describes the settings in one constant table and derives defaults, checking, reading and storing
 * from its rows. A setting's enum value is its row index, and the row's type selects the branch in
 * default_value and checked_value. New values are meant to pass through checked_value before
 * store_value, which checks nothing itself. The readers start from stored_value, which falls back
 * to the default when a member is absent, and most then guard against a value of the wrong kind.
 */
#include "core/settings/setting_table.h"

#include <algorithm>
#include <stdexcept>

#include "core/common/errors.h"
#include "core/placement/program_key.h"
#include "core/settings/settings_document.h"
#include "core/settings/setting_values.h"

namespace tessiva {
namespace {

using G = SettingGroup;
using T = SettingType;
using S = SaveTiming;
namespace a = audience;

// clang-format off
constexpr SettingSpec kTable[] = {
    // id                                  group        key                type              number text        point        keys      n  low high range name              load   save     heard by
    {Setting::theme,                     G::top,       "theme",           T::theme,         0, "light-gray", {},          {},       0, 0, 0,   "",                    true,  S::now,   a::theme | a::views},
    {Setting::activation,                G::top,       "activation",      T::key_list,      0, "",          {},          {16, 0},  1, 8, 254, "",                    true,  S::now,   a::gestures | a::views},
    {Setting::preset_modifier,           G::top,       "preset_modifier", T::key,          18, "",          {},          {},       0, 8, 254, "",                    true,  S::now,   a::gestures | a::views},
    {Setting::snap_tolerance,            G::top,       "snap_tolerance",  T::whole_number, 10, "",          {},          {},       0, 0, 40,  "Alignment tolerance", true,  S::later, a::views},
    {Setting::shortcuts,                 G::top,       "shortcuts",       T::flag,          1, "",          {},          {},       0, 0, 1,   "",                    false, S::now,   a::views},
    {Setting::overlay_border,            G::overlay,   "border",          T::colour,        0, "#ffb300",   {},          {},       0, 0, 0,   "",                    true,  S::now,   a::gestures | a::views},
    {Setting::overlay_fill,              G::overlay,   "fill",            T::colour,        0, "#ffffff",   {},          {},       0, 0, 0,   "",                    true,  S::now,   a::gestures | a::views},
    {Setting::overlay_fill_opacity,      G::overlay,   "fill_opacity",    T::whole_number, 20, "",          {},          {},       0, 0, 100, "fill_opacity",        true,  S::later, a::gestures | a::views},
    {Setting::overlay_shade,             G::overlay,   "shade",           T::colour,        0, "#000000",   {},          {},       0, 0, 0,   "",                    true,  S::now,   a::gestures | a::views},
    {Setting::overlay_shade_opacity,     G::overlay,   "shade_opacity",   T::whole_number, 50, "",          {},          {},       0, 0, 100, "shade_opacity",       true,  S::later, a::gestures | a::views},
    {Setting::overlay_border_width,      G::overlay,   "border_width",    T::whole_number,  1, "",          {},          {},       0, 1, 10,  "Border width",        true,  S::later, a::gestures | a::views, 8},
    {Setting::overlay_corner_radius,     G::overlay,   "corner_radius",   T::whole_number,  8, "",          {},          {},       0, 0, 32,  "Corner radius",       true,  S::later, a::gestures | a::views},
    {Setting::highlight_enabled,         G::highlight, "enabled",         T::flag,          0, "",          {},          {},       0, 0, 1,   "",                    false, S::later, a::highlight},
    {Setting::highlight_color,           G::highlight, "color",           T::colour,        0, "#ffb300",   {},          {},       0, 0, 0,   "",                    true,  S::now,   a::highlight},
    {Setting::highlight_thickness,       G::highlight, "thickness",       T::whole_number,  1, "",          {},          {},       0, 1, 20,  "thickness",           true,  S::later, a::highlight},
    {Setting::highlight_glow,            G::highlight, "glow",            T::flag,          0, "",          {},          {},       0, 0, 1,   "",                    false, S::later, a::highlight},
    {Setting::highlight_spread,          G::highlight, "spread",          T::whole_number, 12, "",          {},          {},       0, 0, 60,  "spread",              true,  S::later, a::highlight},
    {Setting::highlight_strength,        G::highlight, "strength",        T::whole_number, 65, "",          {},          {},       0, 0, 100, "strength",            true,  S::later, a::highlight},
    {Setting::highlight_corner_radius,   G::highlight, "corner_radius",   T::whole_number,  8, "",          {},          {},       0, 0, 32,  "corner_radius",       true,  S::later, a::highlight},
    {Setting::placement_enabled,         G::placement, "enabled",         T::flag,          1, "",          {},          {},       0, 0, 1,   "",                    true,  S::now,   a::placement},
    {Setting::placement_overflow_target, G::placement, "overflow_target", T::target_point,  0, "",          {0.25, 0.25}, {},      0, 0, 1,   "Zone destination",    true,  S::now,   a::placement},
    {Setting::on_screen_feedback,        G::top,       "on_screen_feedback", T::flag,       1, "",          {},          {},       0, 0, 1,   "",                    false, S::now,   a::views, 0, false},
    {Setting::never_place,               G::top,       "never_place",     T::program_list,  0, "",          {},          {},       0, 0, 0,   "",                    true,  S::now,   a::placement | a::rules | a::views, 0, false},
    // Keyboard placement is off until chosen: its keys take combinations from every other program.
    {Setting::keyboard_placement,        G::top,       "keyboard_placement", T::flag,       0, "",          {},          {},       0, 0, 1,   "",                    true,  S::now,   a::gestures | a::views, 0, false},
    {Setting::zone_keys,                 G::top,       "zone_keys",       T::modifier_keys, 0, "",          {},          {16, 17, 18}, 3, 8, 254, "",                true,  S::now,   a::gestures | a::views, 0, false},
    {Setting::next_zone_keys,            G::top,       "next_zone_keys",  T::hot_key,       0, "",          {},          {16, 17, 18, 34}, 4, 8, 254, "",            true,  S::now,   a::views, 0, false},
    {Setting::previous_zone_keys,        G::top,       "previous_zone_keys", T::hot_key,    0, "",          {},          {16, 17, 18, 33}, 4, 8, 254, "",            true,  S::now,   a::views, 0, false},
    {Setting::span_key,                  G::top,       "span_key",        T::key,          17, "",          {},          {},       0, 8, 254, "",                    true,  S::now,   a::gestures | a::views, 0, false},
};
// clang-format on

constexpr const char* kThemes[] = {"light", "light-gray", "gray", "black"};

// spec_of indexes the table by enum value, so a row out of place would silently give one setting
// the rule of another. Each row is compared with its position, and the final count catches a row
// missing at the end.
constexpr bool table_in_enum_order() {
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        if (static_cast<std::size_t>(kTable[i].id) != i) return false;
    return std::size(kTable) == SETTING_COUNT;
}
static_assert(table_in_enum_order(), "the setting table lists every setting once, in the order of the enum");

// Takes only the first key_count entries of the row's key array. Activation has a count of 1 and
// gives [16]; a row with count 0 gives an empty list.
Json key_list(const SettingSpec& spec) {
    Json keys = Json::array();
    for (int i = 0; i < spec.key_count; ++i) keys.push_back(spec.keys[static_cast<std::size_t>(i)]);
    return keys;
}

// Program keys in the order given, each once.
Json checked_programs(const Json& value) {
    const char* kMessage = "Each program left alone needs its executable path.";
    if (!value.is_array()) throw ValidationError(kMessage);
    Json keys = Json::array();
    for (const Json& program : value) {
        if (!program.is_string()) throw ValidationError(kMessage);
        const std::string key = program_key(program);
        if (key.empty()) throw ValidationError(kMessage);
        // Compared after program_key, so two spellings with the same key are stored once, at the
        // place of the first. An empty list is valid and stays empty.
        if (std::find(keys.begin(), keys.end(), Json(key)) == keys.end()) keys.push_back(key);
    }
    return keys;
}

// Keeps the order in which the keys were given. Errors from virtual_key pass through with their
// own message, unlike in checked_hot_key.
Json checked_key_list(const Json& value) {
    const char* kMessage = "Choose one or two different activation keys.";
    if (!value.is_array() || value.empty() || value.size() > 2) throw ValidationError(kMessage);
    if (value.size() == 2 && value[0] == value[1]) throw ValidationError(kMessage);
    Json keys = Json::array();
    for (const Json& key : value) keys.push_back(virtual_key(key));
    return keys;
}

// A combination RegisterHotKey can take: modifiers each once (the right
// Win key counts as Win), plus exactly one other key when with_key.
Json checked_hot_key(const Json& value, bool with_key) {
    const char* kMessage = with_key ? "Choose one key, with at most three of Shift, Ctrl, Alt and Win."
                                    : "Choose one to three of Shift, Ctrl, Alt and Win to hold with 1\xE2\x80\x93" "9.";
    if (!value.is_array()) throw ValidationError(kMessage);
    std::vector<int> codes;
    int others = 0;
    for (const Json& key : value) {
        int code = 0;
        // An invalid key code gets the message of the whole combination, so the user reads what
        // may be chosen instead of a remark about one code.
        try {
            code = virtual_key(key);
        } catch (const ValidationError&) {
            throw ValidationError(kMessage);
        }
        // 91 and 92 are the left and right Win keys. Merging them before the search for repeats
        // means that both together are refused as one key given twice.
        if (code == 92) code = 91;
        if (code != 16 && code != 17 && code != 18 && code != 91) ++others;
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) throw ValidationError(kMessage);
        codes.push_back(code);
    }
    // 16, 17, 18 and 34 make four codes with one other key, so three modifiers: valid with a key,
    // refused without. 16, 17 and 18 alone are the reverse. With a key, no modifier is required,
    // so 34 alone passes.
    const std::size_t modifiers = codes.size() - static_cast<std::size_t>(others);
    if (others != (with_key ? 1 : 0) || modifiers > 3 || (!with_key && modifiers == 0)) throw ValidationError(kMessage);
    // Sorting makes the stored form independent of the order of choice: 18, 16, 17 becomes 16, 17,
    // 18. The other key has no fixed place, since 16 with 9 is stored as 9, 16, so a reader must
    // recognise it by its code.
    std::sort(codes.begin(), codes.end());
    Json keys = Json::array();
    for (int code : codes) keys.push_back(code);
    return keys;
}

}  // namespace

// The order of the rows also matters to the loader, which checks the settings of a group in this
// order within its colour and non-colour passes.
std::span<const SettingSpec> setting_table() { return kTable; }

const SettingSpec& spec_of(Setting setting) {
    const auto index = static_cast<std::size_t>(setting);
    // The cast turns a negative enum value into a very large index, so this one comparison refuses
    // values on both sides of the table.
    if (index >= std::size(kTable)) throw std::out_of_range("unknown setting");
    return kTable[index];
}

std::string_view group_key(SettingGroup group) {
    switch (group) {
        case G::overlay: return "overlay";
        case G::highlight: return "highlight";
        case G::placement: return "placement";
        case G::top: break;
    }
    // Top-level settings lie in the document itself and have no group key. Callers handle that
    // group before they look up a member by this text.
    return {};
}

std::span<const char* const> theme_names() { return kThemes; }

Json default_value(Setting setting) {
    const SettingSpec& spec = spec_of(setting);
    switch (spec.type) {
        // The table keeps a flag as a number; the comparison makes the default a JSON boolean
        // instead of 0 or 1.
        case T::flag: return spec.number != 0;
        case T::whole_number:
        case T::key: return static_cast<int>(spec.number);
        case T::colour:
        case T::theme: return spec.text;
        case T::key_list: return key_list(spec);
        case T::target_point: return Json::array({spec.point[0], spec.point[1]});
        case T::program_list: return Json::array();
        case T::modifier_keys:
        case T::hot_key: return key_list(spec);
    }
    // Reached only by a type that has no case above.
    return nullptr;
}

Json default_group(SettingGroup group) {
    Json object = Json::object();
    // Optional settings are left out, so a document gains them only when they are stored. Their
    // defaults still come from stored_value.
    for (const SettingSpec& spec : kTable)
        if (spec.group == group && spec.in_every_document) object[spec.key] = default_value(spec.id);
    return object;
}

// Returns the value in its stored form, which can differ from the input: keys are converted, a
// combination is sorted and flags become booleans. An invalid value generally ends in an exception
// from the helper of its type.
Json checked_value(Setting setting, const Json& value) {
    const SettingSpec& spec = spec_of(setting);
    switch (spec.type) {
        case T::flag: return truthy(value);
        case T::whole_number: return whole_number(value, spec.low, spec.high, spec.range_name);
        case T::colour: return color(value);
        case T::theme: {
            const bool known = value.is_string() && std::any_of(std::begin(kThemes), std::end(kThemes),
                                                                 [&](const char* name) { return value == name; });
            // An unknown theme does not throw but becomes the default, so a document naming one
            // still loads, with light-gray.
            return known ? value : default_value(setting);
        }
        case T::key: return virtual_key(value);
        case T::key_list: return checked_key_list(value);
        case T::target_point: return target_point(value);
        case T::program_list: return checked_programs(value);
        case T::modifier_keys: return checked_hot_key(value, false);
        case T::hot_key: return checked_hot_key(value, true);
    }
    return value;
}

const Json& stored_group(const Json& document, SettingGroup group) {
    static const Json kNone;
    if (group == G::top) return document;
    // A document that is no record and a group that is absent both give null. The group is
    // returned as stored, so the caller must still test whether it is a record.
    if (!document.is_object()) return kNone;
    const auto object = document.find(std::string(group_key(group)));
    return object == document.end() ? kNone : *object;
}

const Json& stored_value(const Json& document, Setting setting) {
    // Built once, on the first call, in table order, so a setting's enum value is also its index
    // here. It must be static because references to its elements are returned.
    static const Json kDefaults = [] {
        Json all = Json::array();
        for (const SettingSpec& spec : kTable) all.push_back(default_value(spec.id));
        return all;
    }();
    const SettingSpec& spec = spec_of(setting);
    // The index is already known to be in range, since spec_of throws for an unknown setting.
    const Json& fallback = kDefaults[static_cast<std::size_t>(setting)];
    const Json* holder = &document;
    if (spec.group != G::top) {
        const auto object = document.find(std::string(group_key(spec.group)));
        // A group that is missing or of the wrong kind counts as having no settings, so each one
        // in it reads as its default.
        if (object == document.end() || !object->is_object()) return fallback;
        holder = &*object;
    }
    const auto found = holder->find(spec.key);
    // Only absence leads to the default. A stored null or a value of the wrong kind is returned as
    // it is, and the typed readers below deal with it. The reference lasts only while the document
    // is unchanged.
    return found == holder->end() ? fallback : *found;
}

bool flag_value(const Json& document, Setting setting) { return truthy(stored_value(document, setting)); }

int whole_value(const Json& document, Setting setting) {
    const Json& value = stored_value(document, setting);
    // A fraction is cut towards zero, so 12.7 reads as 12. The limits of the row are not applied
    // here; they belong to checked_value.
    if (value.is_number() && !value.is_boolean()) return static_cast<int>(value.get<double>());
    return static_cast<int>(default_value(setting).get<double>());
}

std::string text_value(const Json& document, Setting setting) {
    const Json& value = stored_value(document, setting);
    // The fallback is read as text, so this suits settings whose default is text, which are the
    // colours and the theme.
    return value.is_string() ? value.get<std::string>() : default_value(setting).get<std::string>();
}

// Reads both key lists and single keys as a list that is never empty. Span key, absent from a
// document, arrives as its default 17 and gives [17].
std::vector<int> keys_value(const Json& document, Setting setting) {
    const Json& value = stored_value(document, setting);
    std::vector<int> keys;
    if (value.is_array()) {
        // Entries that are no integers are skipped, so [16, "x"] gives [16].
        for (const Json& key : value)
            if (key.is_number_integer()) keys.push_back(key.get<int>());
    } else if (value.is_number_integer()) {
        keys.push_back(value.get<int>());
    }
    // Nothing usable was stored, so the row's key list stands in: an empty list for zone_keys
    // gives 16, 17, 18.
    if (keys.empty())
        for (const Json& key : key_list(spec_of(setting))) keys.push_back(key.get<int>());
    // A single-key setting has no key list in its row, so its default comes from the number
    // instead; a text stored for span_key ends here and gives 17.
    if (keys.empty()) keys.push_back(static_cast<int>(spec_of(setting).number));
    return keys;
}

std::array<double, 2> point_value(const Json& document, Setting setting) {
    const Json& value = stored_value(document, setting);
    // Both coordinates must be numbers; with only one usable, the whole point comes from the
    // table, so stored and default coordinates never mix.
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
        return {value[0].get<double>(), value[1].get<double>()};
    return spec_of(setting).point;
}

// Skips entries that are no text and may return an empty list, which is a valid answer here, so
// there is no second fallback as in keys_value.
std::vector<std::string> texts_value(const Json& document, Setting setting) {
    const Json& value = stored_value(document, setting);
    std::vector<std::string> texts;
    if (value.is_array())
        for (const Json& text : value)
            if (text.is_string()) texts.push_back(text.get<std::string>());
    return texts;
}

void store_value(Json& document, Setting setting, Json value) {
    const SettingSpec& spec = spec_of(setting);
    if (spec.group == G::top) {
        document[spec.key] = std::move(value);
        return;
    }
    // The lookup creates a missing group as null, which the next line turns into a record. A group
    // of any other kind is replaced too and its old value is lost; members of an existing record
    // stay.
    Json& object = document[std::string(group_key(spec.group))];
    if (!object.is_object()) object = Json::object();
    object[spec.key] = std::move(value);
}

}  // namespace tessiva
