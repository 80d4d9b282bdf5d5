/*
 * Turns a window's bounds into a template signature and eight cut-and-place boxes, without drawing
 * anything. highlight_template_for draws the template from that signature, and highlight_piece
 * then cuts one piece from it and stretches it. Position is not part of the signature, so a window
 * that only moves keeps its template.
 */
#include "imaging/pictures/highlight_layout.h"

#include <algorithm>
#include <string>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "imaging/pictures/highlight_frame.h"
#include "imaging/raster/color.h"
#include "imaging/raster/raster_ops.h"
#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"

namespace tessiva {

std::optional<HighlightLayout> highlight_layout(const Rect& window, const HighlightStyle& style, double scale) {
    // At least one pixel stays, even when a small scale rounds the thickness to 0.
    const int thick = std::max(1, round_even_int(style.thickness * scale));
    const int spread = style.glow ? std::max(0, round_even_int(style.spread * scale)) : 0;
    const int radius = std::min(std::max(0, round_even_int(style.corner_radius * scale)),
                                std::max(0, round_even_int(std::min(window.w, window.h) / 2)));
    // The margin between the window's bounds and the frame's outer edge.
    const int pad = thick + 2 * spread + 2;
    // With thick 3 and spread 4, pad is 3 + 8 + 2 = 13, so a window 800 wide gets a frame 826
    // wide.
    const int width = round_even_int(window.w) + 2 * pad;
    const int height = round_even_int(window.h) + 2 * pad;
    if (width < 2 || height < 2) return std::nullopt;
    // The corner pieces never reach past the frame's middle, so they never overlap.
    const int e = std::min({pad + radius + 2 * spread + 2, width / 2, height / 2});
    // One centre row and column separate the corners: e = 20 gives side 41, and index 20 is the
    // line that stretches.
    const int side = 2 * e + 1;

    HighlightLayout layout;
    layout.signature = {e, pad, thick, spread, radius, style.strength, style.color};
    layout.x = round_even_int(window.x) - pad;
    layout.y = round_even_int(window.y) - pad;
    layout.width = width;
    layout.height = height;
    const int x = layout.x, y = layout.y;
    // Where e was capped at half the width, across is 0 for an even width, which hides the top and
    // bottom strips, or 1 for an odd one.
    const int across = width - 2 * e, down = height - 2 * e;
    layout.pieces = {{
        {PixelBox{e, 0, e + 1, e}, x + e, y, across, e},                        // top
        {PixelBox{e, e + 1, e + 1, side}, x + e, y + height - e, across, e},    // bottom
        {PixelBox{0, e, e, e + 1}, x, y + e, e, down},                          // left
        {PixelBox{e + 1, e, side, e + 1}, x + width - e, y + e, e, down},       // right
        {PixelBox{0, 0, e, e}, x, y, e, e},                                     // top left
        {PixelBox{e + 1, 0, side, e}, x + width - e, y, e, e},                  // top right
        {PixelBox{0, e + 1, e, side}, x, y + height - e, e, e},                 // bottom left
        {PixelBox{e + 1, e + 1, side, side}, x + width - e, y + height - e, e, e},  // bottom right
    }};
    return layout;
}

Image highlight_template_for(const HighlightTemplateSignature& s) {
    return highlight_template(s.extent, s.pad, s.thick, s.spread, s.radius, s.color, s.strength);
}

Image highlight_piece(const Image& template_image, const HighlightPiecePlace& place) {
    Image piece = crop(template_image, place.cut);
    // Corners are placed at the size they were cut, so they return here without resampling.
    if (piece.width() == place.width && piece.height() == place.height) return piece;
    return resize(piece, place.width, place.height, Filter::nearest);
}

}  // namespace tessiva
