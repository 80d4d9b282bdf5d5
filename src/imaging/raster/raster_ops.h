#pragma once
// Whole-raster operations: filling, cropping, pasting, compositing and the
// per-pixel arithmetic the pictures are built from.

#include <optional>

#include "imaging/raster/raster.h"

namespace tessiva {

template <class Pixel>
void fill(Raster<Pixel>& raster, Pixel value);

// The part of the raster inside box; parts of the box outside the raster are
// transparent (or 0). The result is box.width() x box.height().
template <class Pixel>
Raster<Pixel> crop(const Raster<Pixel>& raster, PixelBox box);

// Copies src over dst with its top-left corner at (x, y), clipped to dst.
// Pixels are replaced, not blended.
template <class Pixel>
void paste(Raster<Pixel>& dst, const Raster<Pixel>& src, int x, int y);

// Pastes src through a mask of the same size: each destination pixel becomes
// dst + (src - dst) * m / 255 per channel (alpha included), rounded to nearest.
void paste(Image& dst, const Image& src, int x, int y, const Mask& mask);

// Porter-Duff "source over" of src onto dst at (x, y), both straight alpha.
void alpha_composite(Image& dst, const Image& src, int x = 0, int y = 0);

// Per-pixel maximum and product (a * b / 255, rounded) of two equally sized
// masks, stored in a.
void maximum(Mask& a, const Mask& b);
void multiply(Mask& a, const Mask& b);
// Each value v becomes round(v * factor), ties to even, clamped to 0-255.
void scale_values(Mask& mask, double factor);
std::uint8_t scaled_value(std::uint8_t v, double factor);
// a = max(a, b scaled as by scale_values), without changing b.
void maximum_scaled(Mask& a, const Mask& b, double factor);

// Channel access: 0 red, 1 green, 2 blue, 3 alpha.
Mask channel(const Image& image, int index);
void set_channel(Image& image, int index, const Mask& values);

// An image of one colour whose alpha is the mask.
Image colorize(const Mask& alpha, Rgb color);

}  // namespace tessiva
