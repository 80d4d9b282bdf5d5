#pragma once
// Shapes drawn onto images and masks. Drawing replaces the covered pixels
// (all channels together, alpha included) and is not anti-aliased: smooth
// edges come from drawing at a multiple of the final size and reducing.
//
// Coordinates: pixel (x, y) covers the unit square [x, x + 1) x [y, y + 1);
// a pixel belongs to a shape when its centre (x + 0.5, y + 0.5) does.
// Boxes are given by inclusive corner pixels (left, top) and (right, bottom)
// and cover [left, right + 1) x [top, bottom + 1). Line and polyline points
// are pixel positions whose centres the stroke runs through.

#include <optional>
#include <vector>

#include "imaging/raster/raster.h"

namespace tessiva {

// Inclusive corner pixels. Corners may be fractional (they are not rounded).
struct Corners {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    double x = 0, y = 0;
};

// Fill and outline of a closed shape; either may be absent. The outline is
// `outline_width` pixels wide and lies inside the box.
template <class Pixel>
struct ShapePaint {
    std::optional<Pixel> fill;
    std::optional<Pixel> outline;
    double outline_width = 0;
};

// A rectangle with circular corners of the given radius; the radius is
// clamped to 0 .. half the shorter side. The outline's inner edge is the box
// shrunk by the outline width with radius max(0, radius - width).
template <class Pixel>
void draw_rounded_rectangle(Raster<Pixel>& target, Corners box, double radius, const ShapePaint<Pixel>& paint);

// Which part of a shape a run of pixels belongs to.
enum class ShapePart { fill, outline };

// One row's run of pixels, first and last inclusive.
struct ShapeRun {
    int y = 0, first = 0, last = 0;
    ShapePart part = ShapePart::fill;
};

// The runs draw_rounded_rectangle paints on a width x height target, in the
// order it paints them (a later run overwrites an earlier one), for a paint
// with or without a fill and an outline of the given width.
std::vector<ShapeRun> rounded_rectangle_runs(int width, int height, Corners box, double radius, bool filled,
                                             bool outlined, double outline_width);

template <class Pixel>
void draw_rectangle(Raster<Pixel>& target, Corners box, const ShapePaint<Pixel>& paint);

// The ellipse inscribed in the box; its outline is the band between it and
// the ellipse inscribed in the box shrunk by the outline width.
template <class Pixel>
void draw_ellipse(Raster<Pixel>& target, Corners box, const ShapePaint<Pixel>& paint);

// A straight stroke of the given width with flat ends.
template <class Pixel>
void draw_line(Raster<Pixel>& target, Point from, Point to, double width, Pixel value);

// Connected strokes with flat ends and round joints (a disc of the stroke's
// width at every interior point).
template <class Pixel>
void draw_polyline(Raster<Pixel>& target, const std::vector<Point>& points, double width, Pixel value);

}  // namespace tessiva
