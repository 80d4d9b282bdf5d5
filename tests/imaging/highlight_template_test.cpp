// The template draws one quadrant and mirrors it; these tests hold it to the
// template drawn the plain way, over the whole doubled grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "imaging/pictures/highlight_frame.h"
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

// Every pixel of the doubled grid drawn, blurred and reduced.
Image template_drawn_whole(int extent, int pad, int thick, int spread, int radius, Rgb color, double strength) {
    const int side = 2 * extent + 1, big = 2 * side;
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

struct Style {
    int thick, spread, radius, strength;
    int window;  // the window's shorter side, which can cap the extent
};

TEST(HighlightTemplateQuadrant, MatchesTheWholeGridMirroredFromItsTopLeft) {
    const Rgb color{12, 200, 99};
    const Style styles[] = {
        {1, 0, 8, 65, 400},      // the default: no glow
        {2, 0, 0, 65, 400},      // square corners
        {1, 12, 8, 65, 400},     // default glow
        {1, 3, 8, 50, 400},      // a deviation the sampled kernel handles
        {6, 20, 12, 100, 400},
        {3, 7, 0, 40, 400},
        {2, 10, 16, 65, 400},
        {20, 60, 32, 100, 900},  // the settings' maximum at scale 1
        {8, 30, 20, 80, 40},     // a small window: the extent is capped
        {1, 12, 8, 65, 4},       // tinier than the glow
    };
    for (const Style& s : styles) {
        const int pad = s.thick + 2 * s.spread + 2;
        const int extent = std::min(pad + s.radius + 2 * s.spread + 2, (s.window + 2 * pad) / 2);
        const Image quick = highlight_template(extent, pad, s.thick, s.spread, s.radius, color, s.strength);
        const Image whole = template_drawn_whole(extent, pad, s.thick, s.spread, s.radius, color, s.strength);
        const int side = 2 * extent + 1;
        ASSERT_EQ(quick.width(), side);
        ASSERT_EQ(quick.height(), side);
        int differing = 0, largest = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                ASSERT_EQ(quick.at(x, y), whole.at(std::min(x, side - 1 - x), std::min(y, side - 1 - y)))
                    << "thick " << s.thick << " spread " << s.spread << " at " << x << "," << y;
                const int d = std::abs(quick.at(x, y).a - whole.at(x, y).a);
                differing += d != 0;
                largest = std::max(largest, d);
            }
        // The whole grid's float sums run in one direction, so its other
        // three quadrants may round a stray pixel the other way; never more.
        EXPECT_LE(largest, 1) << "thick " << s.thick << " spread " << s.spread;
        EXPECT_LE(differing, side * side / 1000) << "thick " << s.thick << " spread " << s.spread;
        if (s.spread == 0) {
            EXPECT_EQ(quick, whole) << "thick " << s.thick;
        }
    }
}

}  // namespace
}  // namespace tessiva
