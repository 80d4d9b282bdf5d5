#pragma once
// Pictures of the themed controls: the theme glyphs and the theme picker's
// pill, the check box, and the slider's thumb and track. Colours come in as
// arguments; sizes are design pixels at 96 dpi converted with px_at_scale.

#include <string_view>

#include "imaging/raster/raster.h"

namespace tessiva {

// Design pixels to device pixels: round(value * ui_scale), ties to even, at
// least 1.
int px_at_scale(double value, double ui_scale);

// The palette entries the pictures use.
struct ControlColors {
    Rgb page;       // BG
    Rgb card;       // CARD
    Rgb text;       // FG
    Rgb secondary;  // MUTED
    Rgb border;     // BORDER
};

// The glyph of a theme ("light", "light-gray", "gray"; any other name draws
// the "black" dot), px(28) square and opaque. Selected glyphs are page-colour
// ink on a text-colour disc, unselected ones muted ink. The glyph is
// composited onto a copy of `backdrop` when given (the part of the pill the
// button covers), else onto a square of the card colour.
Image _theme_image(std::string_view theme, bool selected, const Image* backdrop, const ControlColors& colors,
                   double ui_scale);

// The theme picker's pill for `count` themes: px(28 * count + 10) x px(36),
// opaque, in the card colour with a one-pixel border on `background`.
Image theme_pill(int count, double ui_scale, Rgb background, const ControlColors& colors);

// Where the button of theme `index` sits on the pill: px(28) square at
// (px(5 + 28 * index), px(4)).
PixelBox theme_picker_slot(int index, double ui_scale);

struct CheckBoxPictures {
    Image unchecked;
    Image checked;
};

// px(20) square, opaque on `background`: an outlined rounded square, and the
// same filled in the text colour with a check mark in `background`.
CheckBoxPictures check_box_pictures(double ui_scale, Rgb background, const ControlColors& colors);

struct SliderPictures {
    Image thumb;          // normal
    Image thumb_focused;  // larger, with a ring in the background colour
    Image track;          // a rounded bar across the full width
};

// px(24) square pictures, opaque on `background`.
SliderPictures slider_pictures(double ui_scale, Rgb background, const ControlColors& colors);

}  // namespace tessiva
