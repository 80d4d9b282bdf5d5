#include "imaging/pictures/highlight_frame.h"

#include <algorithm>
#include <stdexcept>

#include "imaging/raster/blur.h"
#include "imaging/raster/raster_ops.h"
#include "imaging/raster/resample.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

namespace {

ShapePaint<std::uint8_t> fill_with(std::uint8_t v) {
    ShapePaint<std::uint8_t> p;
    p.fill = v;
    return p;
}

}  // namespace

Image highlight_template(int extent, int pad, int thick, int spread, int radius, Rgb color, double strength) {
    if (extent < 0) throw std::invalid_argument("negative highlight extent");
    const int side = 2 * extent + 1;
    const int big = 2 * side;
    Mask mask(big, big, 0);

    const double outer_lo = 2.0 * (pad - thick), outer_hi = 2.0 * (side - pad + thick) - 1;
    draw_rounded_rectangle(mask, Corners{outer_lo, outer_lo, outer_hi, outer_hi},
                           radius != 0 ? 2.0 * (radius + thick) : 0.0, fill_with(255));

    const double inner_lo = 2.0 * pad, inner_hi = 2.0 * (side - pad) - 1;
    const Corners inner{inner_lo, inner_lo, inner_hi, inner_hi};
    draw_rounded_rectangle(mask, inner, 2.0 * radius, fill_with(0));

    if (spread != 0) {
        add_glow(mask, spread, strength / 100.0);
        draw_rounded_rectangle(mask, inner, 2.0 * radius, fill_with(0));
    }

    return colorize(resize(mask, side, side, Filter::box), color);
}

}  // namespace tessiva
