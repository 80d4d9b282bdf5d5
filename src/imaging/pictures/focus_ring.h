#pragma once
// The keyboard-focus ring of controls that have no outline of their own to
// thicken (the window list, the zone map, the theme buttons): a rounded band
// of one colour, transparent inside and outside, so it can be laid over what
// the control already shows.

#include "imaging/raster/raster.h"

namespace tessiva {

// A width x height picture whose outermost `thickness` pixels follow a
// rounded rectangle of `radius` (clamped to half the shorter side, so a
// square with radius of half its side is a circle). Drawn at three times the
// size and reduced with Lanczos. Empty when width or height is below 2 or
// thickness is below 1.
Image focus_ring(int width, int height, double radius, int thickness, Rgb colour);

}  // namespace tessiva
