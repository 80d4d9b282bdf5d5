/*
 * Renders the ring on the first draw and again when the box size differs from the last one, then
 * blends it over what dc already holds.
 */
#include "ui/controls/focus_ring.h"

#include "imaging/pictures/focus_ring.h"
#include "imaging/raster/color.h"

namespace tessiva {

void FocusRing::draw(HDC dc, const RECT& box) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w < 2 || h < 2) return;
    if (w != width_ || h != height_) {
        picture_ = PictureBitmap(focus_ring(w, h, style_.radius, style_.thickness, parse_hex_color(style_.colour)));
        width_ = w;
        height_ = h;
    }
    picture_.draw(dc, box.left, box.top);
}

}  // namespace tessiva
