/*
 * Reads settings through the table's typed accessors and gathers them into plain structs for
 * drawing and input. The results are values that do not follow later edits, so SettingsStore calls
 * all three functions again after changing its document. Colours are held as text and parsed here.
 */
#include "shell/settings/setting_snapshots.h"

#include "core/gestures/input_state.h"
#include "core/settings/setting_table.h"
#include "imaging/raster/color.h"

namespace tessiva {

OverlayStyle overlay_style_of(const Json& d) {
    OverlayStyle s;
    s.border = parse_hex_color(text_value(d, Setting::overlay_border));
    s.fill = parse_hex_color(text_value(d, Setting::overlay_fill));
    s.fill_opacity = whole_value(d, Setting::overlay_fill_opacity);
    s.shade = parse_hex_color(text_value(d, Setting::overlay_shade));
    s.shade_opacity = whole_value(d, Setting::overlay_shade_opacity);
    s.border_width = whole_value(d, Setting::overlay_border_width);
    s.corner_radius = whole_value(d, Setting::overlay_corner_radius);
    return s;
}

HighlightStyle highlight_style_of(const Json& d) {
    HighlightStyle s;
    s.color = parse_hex_color(text_value(d, Setting::highlight_color));
    s.thickness = whole_value(d, Setting::highlight_thickness);
    s.glow = flag_value(d, Setting::highlight_glow);
    s.spread = whole_value(d, Setting::highlight_spread);
    s.strength = whole_value(d, Setting::highlight_strength);
    s.corner_radius = whole_value(d, Setting::highlight_corner_radius);
    return s;
}

InputConfig input_config_of(const Json& d) {
    // front() needs a non-empty key list, here and for the span key below; only the first key of
    // either setting is used.
    InputConfig config{keys_value(d, Setting::activation), keys_value(d, Setting::preset_modifier).front(), true};
    // The preset chords leave the keyboard placement's digits to its hot keys.
    if (flag_value(d, Setting::keyboard_placement))
        for (int key : keys_value(d, Setting::zone_keys))
            if (const auto flag = standard_modifier_flag(key)) config.yielded_modifiers |= *flag;
    config.span_key = keys_value(d, Setting::span_key).front();
    return config;
}

}  // namespace tessiva
