/*
 * Checks the theme entries of the interface description and copies them out as Palette strings,
 * and converts design sizes to device pixels.
 */
#include "ui/controls/palette.h"

#include <algorithm>

#include "core/common/errors.h"
#include <cmath>

namespace tessiva {

namespace {

std::string colour_key(const Json& theme, const char* key, const std::string& theme_name) {
    auto it = theme.find(key);
    if (it == theme.end() || !it->is_string())
        throw ConversionError("The interface file lacks themes." + theme_name + "." + key + ".");
    return it->get<std::string>();
}

}  // namespace

Palette palette_of(const Json& interface, const std::string& theme) {
    auto themes = interface.find("themes");
    if (themes == interface.end() || !themes->is_object() || !themes->contains(theme))
        throw ConversionError("The interface file lacks the theme \"" + theme + "\".");
    const Json& t = (*themes)[theme];
    Palette p;
    p.BG = colour_key(t, "page", theme);
    p.CARD = colour_key(t, "surface", theme);
    auto gradient = t.find("gradient");
    // Only the first gradient entry is used, so only that one must be a string; empty() is tested
    // before [0] is read.
    if (gradient == t.end() || !gradient->is_array() || gradient->empty() || !(*gradient)[0].is_string())
        throw ConversionError("The interface file lacks themes." + theme + ".gradient.");
    p.CARD_HI = (*gradient)[0].get<std::string>();
    p.FG = colour_key(t, "text", theme);
    p.MUTED = colour_key(t, "secondary", theme);
    p.BORDER = colour_key(t, "border", theme);
    return p;
}

int scaled_px(double value, double ui_scale) {
    // nearbyint rounds ties to even in the default rounding mode.
    double v = std::nearbyint(value * ui_scale);
    // At scale 1.5 a value of 3 is 4.5 and gives 4, while 5 is 7.5 and gives 8. A value of 0 gives
    // 1.
    return std::max(1, static_cast<int>(v));
}

}  // namespace tessiva
