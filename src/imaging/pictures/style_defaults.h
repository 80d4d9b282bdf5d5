#pragma once
// The styles' defaults, taken from the setting table so they are written once.

#include "core/settings/setting_table.h"
#include "imaging/raster/color.h"

namespace tessiva {

inline Rgb default_colour(Setting setting) { return parse_hex_color(default_value(setting).get<std::string>()); }
inline double default_number(Setting setting) { return default_value(setting).get<double>(); }
inline bool default_flag(Setting setting) { return default_value(setting).get<bool>(); }

}  // namespace tessiva
