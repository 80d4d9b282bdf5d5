/*
 * Draws each control picture at three or four times its final size and reduces it with a Lanczos
 * filter, which smooths the edges. Design sizes go through px_at_scale first and are multiplied
 * afterwards, so a canvas is an exact multiple of its result. Widths and insets given as plain
 * numbers are canvas pixels: an outline of 4 on a 4x canvas, or 3 on a 3x canvas, ends up about
 * one pixel wide. The pill and its slots share the same design measures and have to change
 * together.
 */
#include "imaging/pictures/control_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/raster/raster_ops.h"
#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

namespace {

ShapePaint<Rgba> filled(Rgb c) {
    ShapePaint<Rgba> p;
    p.fill = Rgba(c, 255);
    return p;
}

ShapePaint<Rgba> outlined(Rgb c, double width) {
    ShapePaint<Rgba> p;
    p.outline = Rgba(c, 255);
    p.outline_width = width;
    return p;
}

// The glyph's 24-unit design grid on the 4x canvas.
struct GlyphGrid {
    // At scale 1 the glyph canvas is 112 wide, unit is 56 / 24 and offset is 28, so grid position
    // 12 lands on 56, the middle of the canvas.
    double unit;
    double offset;
    double at(double v) const { return round_even(v * unit + offset); }
    Corners box(double l, double t, double r, double b) const { return {at(l), at(t), at(r), at(b)}; }
};

void draw_sun(Image& canvas, const GlyphGrid& grid, double circle_inset, Rgba ink, double stroke) {
    draw_ellipse(canvas, grid.box(circle_inset, circle_inset, 24 - circle_inset, 24 - circle_inset),
                 outlined(ink.rgb(), stroke));
    // Eight rays, 45 degrees apart, run from 7 to 10 units from the centre, outside the circle,
    // whose radius is 12 - circle_inset.
    for (int k = 0; k < 8; ++k) {
        const double angle = k * 2 * std::numbers::pi / 8;
        const double c = std::cos(angle), s = std::sin(angle);
        draw_line(canvas, Point{grid.at(12 + 7 * c), grid.at(12 + 7 * s)},
                  Point{grid.at(12 + 10 * c), grid.at(12 + 10 * s)}, stroke, ink);
    }
}

}  // namespace

int px_at_scale(double value, double ui_scale) {
    // The lower bound of 1 keeps small sizes from rounding to an empty picture; a tie such as 10
    // at scale 1.25 gives 12, not 13.
    return std::max(1, round_even_int(value * ui_scale));
}

Image _theme_image(std::string_view theme, bool selected, const Image* backdrop, const ControlColors& colors,
                   double ui_scale) {
    const int size = px_at_scale(28, ui_scale);
    const int big = 4 * size;
    Image canvas(big, big);
    Rgb ink = colors.secondary;
    if (selected) {
        draw_ellipse(canvas, Corners{0, 0, big - 1.0, big - 1.0}, filled(colors.text));
        ink = colors.page;
    }
    const GlyphGrid grid{px_at_scale(14, ui_scale) * 4 / 24.0, big / 4.0};
    // At scale 1 this is 1.6 x 2.33 = 3.73, rounded to 4 canvas pixels, or one pixel after the
    // reduction.
    const double stroke = std::max(1.0, round_even(1.6 * grid.unit));
    const Rgba ink_px(ink, 255);
    if (theme == "light") {
        draw_sun(canvas, grid, 6, ink_px, stroke);
    } else if (theme == "light-gray") {
        draw_sun(canvas, grid, 8, ink_px, stroke);
    } else if (theme == "gray") {
        draw_ellipse(canvas, grid.box(4, 3, 20, 21), filled(ink));
        // Cuts a crescent by covering the upper right of the first disc with the colour assumed
        // behind it: the selection disc's, or the card colour that also fills the pill. The cut is
        // opaque paint, so an unselected glyph needs a card-coloured backdrop to blend in.
        draw_ellipse(canvas, grid.box(10, 0, 24, 16), filled(selected ? colors.text : colors.card));
    } else {
        draw_ellipse(canvas, grid.box(8, 8, 16, 16), filled(ink));
    }
    const Image glyph = resize(canvas, size, size, Filter::lanczos);
    Image out(size, size, Rgba(colors.card, 255));
    // The backdrop has to be in place before the glyph is composited, or it would cover the glyph.
    if (backdrop) paste(out, *backdrop, 0, 0);
    alpha_composite(out, glyph);
    return out;
}

Image theme_pill(int count, double ui_scale, Rgb background, const ControlColors& colors) {
    // The 10 is a margin of 5 at either end: three themes give 94, with slots at 5, 33 and 61, the
    // last ending at 89.
    const int width = px_at_scale(28.0 * count + 10, ui_scale);
    const int height = px_at_scale(36, ui_scale);
    Image canvas(4 * width, 4 * height, Rgba(background, 255));
    ShapePaint<Rgba> paint = outlined(colors.border, 4);
    paint.fill = Rgba(colors.card, 255);
    // A radius of half the height makes the ends semicircles.
    draw_rounded_rectangle(canvas, Corners{0, 0, 4.0 * width - 1, 4.0 * height - 1}, (4 * height) / 2, paint);
    return resize(canvas, width, height, Filter::lanczos);
}

PixelBox theme_picker_slot(int index, double ui_scale) {
    // Scaling the whole position, instead of adding up rounded widths, keeps rounding errors from
    // growing with the index.
    const int x = px_at_scale(5 + 28.0 * index, ui_scale);
    const int y = px_at_scale(4, ui_scale);
    const int size = px_at_scale(28, ui_scale);
    return {x, y, x + size, y + size};
}

CheckBoxPictures check_box_pictures(double ui_scale, Rgb background, const ControlColors& colors) {
    const int size = px_at_scale(20, ui_scale);
    const int big = 3 * size;
    // For a 20-pixel box the square spans 3 to 57 on a 60-pixel canvas, leaving a rim of
    // background about one final pixel wide.
    const Corners square{3, 3, 3.0 * (size - 1), 3.0 * (size - 1)};
    const double radius = 3.0 * px_at_scale(5, ui_scale);

    Image unchecked(big, big, Rgba(background, 255));
    ShapePaint<Rgba> plain = outlined(colors.border, 3);
    plain.fill = Rgba(background, 255);
    draw_rounded_rectangle(unchecked, square, radius, plain);

    Image checked(big, big, Rgba(background, 255));
    ShapePaint<Rgba> ticked = outlined(colors.text, 3);
    ticked.fill = Rgba(colors.text, 255);
    draw_rounded_rectangle(checked, square, radius, ticked);
    // Fractions of the canvas, so the mark grows with the box. On 60 pixels it goes from (15,
    // 30.6) down to (25.8, 41.4) and up to (46.2, 18.6), y growing downwards.
    const std::vector<Point> mark = {{0.25 * big, 0.51 * big}, {0.43 * big, 0.69 * big}, {0.77 * big, 0.31 * big}};
    draw_polyline(checked, mark, std::max(2.0, 3.0 * px_at_scale(2, ui_scale)), Rgba(background, 255));

    return {resize(unchecked, size, size, Filter::lanczos), resize(checked, size, size, Filter::lanczos)};
}

SliderPictures slider_pictures(double ui_scale, Rgb background, const ControlColors& colors) {
    const int size = px_at_scale(24, ui_scale);
    const double big = 3.0 * size;
    const Rgba back(background, 255);

    Image thumb(3 * size, 3 * size, back);
    draw_ellipse(thumb, Corners{5, 5, big - 6, big - 6}, filled(colors.text));

    Image focused(3 * size, 3 * size, back);
    draw_ellipse(focused, Corners{3, 3, big - 4, big - 4}, filled(colors.text));
    // Drawn after the disc and 6 canvas pixels inside its edge, so the ring looks like a gap
    // between a rim and a smaller disc.
    draw_ellipse(focused, Corners{9, 9, big - 10, big - 10}, outlined(background, 3));

    Image track(3 * size, 3 * size, back);
    // Centred on the canvas's middle row: for size 24 the bar covers rows 30 to 42 of 72.
    draw_rounded_rectangle(track, Corners{0, 1.5 * size - 6, big - 1, 1.5 * size + 6}, 6, filled(colors.border));

    return {resize(thumb, size, size, Filter::lanczos), resize(focused, size, size, Filter::lanczos),
            resize(track, size, size, Filter::lanczos)};
}

}  // namespace tessiva
