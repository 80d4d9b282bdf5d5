#pragma once
// The picture the active-window highlight is cut from: a square nine-slice
// outline (side 2 * extent + 1) whose centre row and column can be stretched.
// Every pixel has the highlight colour; only alpha varies: 0 over the window
// (the inner box), the ring `thick` pixels wide just outside it, and around
// that an optional glow.

#include "imaging/raster/raster.h"

namespace tessiva {

// All sizes in whole final pixels; strength in percent (0-100). Drawn on a
// doubled grid and reduced with a box filter. With spread > 0 the glow is the
// ring blurred with a deviation of `spread` doubled-grid pixels, scaled by
// strength / 100, and never reaches inside the inner box.
Image highlight_template(int extent, int pad, int thick, int spread, int radius, Rgb color, double strength);

}  // namespace tessiva
