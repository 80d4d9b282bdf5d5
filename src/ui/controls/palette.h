#pragma once
// The palette, scaling and type roles read from the interface description.

#include <cstdint>
#include <string>

#include "core/common/json.h"

namespace tessiva {

// The six shared colours of the current theme ("#rrggbb").
struct Palette {
    std::string BG;       // page
    std::string CARD;     // surface
    std::string CARD_HI;  // first gradient colour: hover
    std::string FG;       // text
    std::string MUTED;    // secondary
    std::string BORDER;   // border
};

// Throws ConversionError naming the key when the theme is missing.
Palette palette_of(const Json& interface, const std::string& theme);

// Design pixels at 96 dpi to device pixels: nearest integer (ties to even),
// never below 1.
int scaled_px(double value, double ui_scale);

// A font request: family, pixel size (given to GDI as a negative height),
// weight and underline.
struct FontSpec {
    std::string family;
    int pixels = 0;  // positive; the character height in device pixels
    bool bold = false;
    bool underline = false;
    friend auto operator<=>(const FontSpec&, const FontSpec&) = default;
};

}  // namespace tessiva
