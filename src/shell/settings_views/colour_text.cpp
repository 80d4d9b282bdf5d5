/*
 * Puts colour text through the settings check before parsing it; a std::exception from either step
 * gives a value-initialised Rgb.
 */
#include "shell/settings_views/colour_text.h"

#include "core/common/errors.h"
#include "core/settings/settings_document.h"

namespace tessiva {

Rgb colour_rgb(const std::string& colour) {
    try {
        return parse_hex_color(color(Json(colour)));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace tessiva
