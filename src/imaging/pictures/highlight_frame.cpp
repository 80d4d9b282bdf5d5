#include "imaging/pictures/highlight_frame.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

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

// Per row of the corner: how many leading pixels can carry glow. Where the
// window's box begins sooner, everything from there on is cleared again.
std::vector<int> glow_columns(int corner, const Corners& inner, double radius) {
    std::vector<int> wanted(static_cast<std::size_t>(corner), corner);
    for (const ShapeRun& run : rounded_rectangle_runs(corner, corner, inner, radius, true, false, 0))
        if (run.last == corner - 1) wanted[run.y] = std::min(wanted[run.y], run.first);
    return wanted;
}

}  // namespace

Image highlight_template(int extent, int pad, int thick, int spread, int radius, Rgb color, double strength) {
    if (extent < 0) throw std::invalid_argument("negative highlight extent");
    const int side = 2 * extent + 1;
    const int big = 2 * side;
    // The picture is symmetric about its centre row and column, so only the
    // top-left quadrant with the centre row and column is drawn (`corner`
    // doubled pixels square), together with what its glow depends on, and
    // mirrored into the other three. The rest of the doubled grid would only
    // repeat it.
    const int corner = side + 1;
    const int stored = spread != 0 ? std::min(big, corner + blur_reach(spread)) : corner;
    Mask mask(stored, stored, 0);

    const double outer_lo = 2.0 * (pad - thick), outer_hi = 2.0 * (side - pad + thick) - 1;
    draw_rounded_rectangle(mask, Corners{outer_lo, outer_lo, outer_hi, outer_hi},
                           radius != 0 ? 2.0 * (radius + thick) : 0.0, fill_with(255));

    const double inner_lo = 2.0 * pad, inner_hi = 2.0 * (side - pad) - 1;
    const Corners inner{inner_lo, inner_lo, inner_hi, inner_hi};
    draw_rounded_rectangle(mask, inner, 2.0 * radius, fill_with(0));

    if (spread != 0) {
        add_glow_corner(mask, big, big, glow_columns(corner, inner, 2.0 * radius), spread, strength / 100.0);
        draw_rounded_rectangle(mask, inner, 2.0 * radius, fill_with(0));
    }

    const Mask quadrant = resize(crop(mask, PixelBox{0, 0, corner, corner}), extent + 1, extent + 1, Filter::box);
    Image out(side, side);
    for (int y = 0; y < side; ++y) {
        const std::uint8_t* alpha = quadrant.row(std::min(y, side - 1 - y));
        Rgba* row = out.row(y);
        for (int x = 0; x <= extent; ++x) row[x] = row[side - 1 - x] = Rgba(color, alpha[x]);
    }
    return out;
}

}  // namespace tessiva
