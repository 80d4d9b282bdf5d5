/*
 * Draws a rounded outline at three times the size and shrinks it, which smooths the curves.
 */
#include "imaging/pictures/focus_ring.h"

#include <algorithm>

#include "imaging/raster/resample.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

Image focus_ring(int width, int height, double radius, int thickness, Rgb colour) {
    if (width < 2 || height < 2 || thickness < 1) return Image();
    constexpr int k = 3;
    // The transparent pixels already carry the ring's colour, so the reduction varies only alpha
    // and leaves no dark fringe.
    Image canvas(k * width, k * height, Rgba(colour, 0));
    ShapePaint<Rgba> band;
    band.outline = Rgba(colour, 255);
    band.outline_width = k * thickness;
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2.0);
    draw_rounded_rectangle(canvas, Corners{0, 0, k * width - 1.0, k * height - 1.0}, k * r, band);
    return resize(canvas, width, height, Filter::lanczos);
}

}  // namespace tessiva
