#pragma once
// Every setting of the settings document, declared once: where it lives,
// its type, default and bounds, when a change of it is saved and which
// parts of the program must hear of the change. Defaults, the load-time
// checks and every read and write of a setting go through this table.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"

namespace tessiva {

enum class Setting {
    theme,
    activation,
    preset_modifier,
    snap_tolerance,
    shortcuts,
    overlay_border,
    overlay_fill,
    overlay_fill_opacity,
    overlay_shade,
    overlay_shade_opacity,
    overlay_border_width,
    overlay_corner_radius,
    highlight_enabled,
    highlight_color,
    highlight_thickness,
    highlight_glow,
    highlight_spread,
    highlight_strength,
    highlight_corner_radius,
    placement_enabled,
    placement_overflow_target,
    on_screen_feedback,
    never_place,
    keyboard_placement,
    zone_keys,
    next_zone_keys,
    previous_zone_keys,
    span_key,
};
inline constexpr std::size_t SETTING_COUNT = static_cast<std::size_t>(Setting::span_key) + 1;

// The object of the document that holds a setting.
enum class SettingGroup { top, overlay, highlight, placement };

enum class SettingType {
    flag,          // a Boolean read by truthiness
    whole_number,  // an integer within low..high, a real truncated on load
    colour,        // "#rrggbb"
    theme,         // one of the allowed names, anything else becomes the default
    key,           // one virtual-key code
    key_list,      // one or two different virtual-key codes
    target_point,  // two numbers within 0..1
    program_list,  // program keys, each once
    modifier_keys, // one to three of Shift, Ctrl, Alt and Win (16, 17, 18, 91), ascending
    hot_key,       // at most three of those modifiers and one other key, ascending
};

enum class SaveTiming { now, later };

// Parts of the program that hear of a change; a bit set.
namespace audience {
inline constexpr unsigned gestures = 1u << 0;   // the gesture driver rereads keys and overlay style
inline constexpr unsigned highlight = 1u << 1;  // the active-window highlight restyles
inline constexpr unsigned placement = 1u << 2;  // the placement controller's rules or settings
inline constexpr unsigned views = 1u << 3;      // views that show the value
inline constexpr unsigned theme = 1u << 4;      // the palette and every page
inline constexpr unsigned presets = 1u << 5;    // the presets, their slots or the selected one
inline constexpr unsigned rules = 1u << 6;      // the remembered program rules
inline constexpr unsigned all = ~0u;
}  // namespace audience

struct SettingSpec {
    Setting id;
    SettingGroup group;
    const char* key;
    SettingType type;
    // The default: `number` for flags (0/1), whole numbers and keys; `text`
    // for colours and themes; `point` for target points; `keys` (count
    // `key_count`) for key lists.
    double number;
    const char* text;
    std::array<double, 2> point;
    std::array<int, 4> keys;
    int key_count;
    // Bounds of the stored value, and the name its range message uses.
    double low, high;
    const char* range_name;
    // Whether loading normalises the value (flags that are "read by
    // truthiness" only are carried through as the file has them).
    bool checked_on_load;
    SaveTiming save;
    unsigned heard_by;
    // The top of the settings view's slider where it stops below `high`; 0: `high`.
    double control_high = 0;
    // Settings added after the first release are written only once set, so a
    // document of the first release is read and written back unchanged.
    bool in_every_document = true;
};

std::span<const SettingSpec> setting_table();
const SettingSpec& spec_of(Setting setting);

// The key of the document's object holding a group ("overlay", ...); empty for the top level.
std::string_view group_key(SettingGroup group);

// The object of a group as the document holds it; null when it has none.
const Json& stored_group(const Json& document, SettingGroup group);

// The default value as the document stores it.
Json default_value(Setting setting);
// A default object of a group, in table order.
Json default_group(SettingGroup group);

// The allowed names of a theme setting.
std::span<const char* const> theme_names();

// The value as the document stores it after the load-time rules: throws
// ValidationError with the setting's sentence (ConversionError for values of
// an impossible kind). Flags become real Booleans.
Json checked_value(Setting setting, const Json& value);

// Reading a setting from a normalised document; a missing value reads as
// its default.
const Json& stored_value(const Json& document, Setting setting);
bool flag_value(const Json& document, Setting setting);
int whole_value(const Json& document, Setting setting);
std::string text_value(const Json& document, Setting setting);
std::vector<int> keys_value(const Json& document, Setting setting);
std::array<double, 2> point_value(const Json& document, Setting setting);
std::vector<std::string> texts_value(const Json& document, Setting setting);

// Writes an already checked value into the document, making its group an
// object when it is not one.
void store_value(Json& document, Setting setting, Json value);

}  // namespace tessiva
