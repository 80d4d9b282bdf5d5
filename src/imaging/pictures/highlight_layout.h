#pragma once
// Where the eight pieces of the active-window highlight go around a window:
// four corners and four strips cut from the template (highlight_frame.h),
// the strips stretched along the window's sides. Pure geometry, so the frame
// can follow a window without drawing anything.

#include <array>
#include <optional>

#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/style_defaults.h"
#include "imaging/raster/raster.h"

namespace tessiva {

// The highlight style; the defaults are the program's highlight defaults.
struct HighlightStyle {
    Rgb color = default_colour(Setting::highlight_color);
    double thickness = default_number(Setting::highlight_thickness);  // pixels at scale 1
    bool glow = default_flag(Setting::highlight_glow);
    double spread = default_number(Setting::highlight_spread);               // pixels at scale 1
    double strength = default_number(Setting::highlight_strength);           // percent
    double corner_radius = default_number(Setting::highlight_corner_radius);  // pixels at scale 1

    friend bool operator==(const HighlightStyle&, const HighlightStyle&) = default;
};

// What the template is drawn from; equal signatures mean the template is right.
struct HighlightTemplateSignature {
    int extent = 0, pad = 0, thick = 0, spread = 0, radius = 0;
    double strength = 0;
    Rgb color;
    friend bool operator==(const HighlightTemplateSignature&, const HighlightTemplateSignature&) = default;
};

// The pieces in the order they are placed.
enum class HighlightPiece { top, bottom, left, right, top_left, top_right, bottom_left, bottom_right };
inline constexpr int HIGHLIGHT_PIECES = 8;

struct HighlightPiecePlace {
    PixelBox cut;               // from the template, right and bottom exclusive
    int x = 0, y = 0;           // desktop pixels
    int width = 0, height = 0;  // 0 or less: the piece is not shown
    bool shown() const { return width > 0 && height > 0; }
};

struct HighlightLayout {
    HighlightTemplateSignature signature;
    int x = 0, y = 0, width = 0, height = 0;  // the frame's outer box
    std::array<HighlightPiecePlace, HIGHLIGHT_PIECES> pieces;  // in HighlightPiece order

    const HighlightPiecePlace& operator[](HighlightPiece piece) const { return pieces[static_cast<int>(piece)]; }
};

// The frame around a window's visible bounds at a display scale. Absent when
// the frame would be narrower or lower than 2 pixels: nothing shows then.
std::optional<HighlightLayout> highlight_layout(const Rect& window, const HighlightStyle& style, double scale);

// The template drawn for a layout.
Image highlight_template_for(const HighlightTemplateSignature& signature);

// A piece cut from the template and stretched to its size with
// nearest-neighbour sampling (a strip repeats the template's centre row or
// column along its length).
Image highlight_piece(const Image& template_image, const HighlightPiecePlace& place);

}  // namespace tessiva
