#pragma once
// The colour rows of the settings view: typed text checked and stored in
// lower case, the swatches, and the conversion to and from the system colour
// chooser's red, green and blue.

#include <array>
#include <string>
#include <utility>

#include "core/common/json.h"
#include "imaging/raster/color.h"

namespace tessiva {

// The swatch buttons in order: caption and colour.
inline constexpr std::array<std::pair<const char*, const char*>, 4> kColourSwatches = {{
    {"Black", "#000000"}, {"White", "#ffffff"}, {"Yellow", "#ffb300"}, {"Blue", "#78c9ed"}}};

// A stored colour as red, green and blue; black for text that is not one.
Rgb colour_rgb(const std::string& colour);

}  // namespace tessiva
