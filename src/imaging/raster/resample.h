#pragma once
// Resizing images and masks. Lanczos (a = 3) and box filters are separable
// and widen with the reduction factor, so a reduction averages every source
// pixel it covers; RGBA images are filtered with premultiplied alpha, so
// transparent pixels lend no colour to their neighbours.

#include "imaging/raster/raster.h"
#include "imaging/raster/run_length_image.h"

namespace tessiva {

enum class Filter { lanczos, box, nearest };

// Sizes below 1 are raised to 1.
Image resize(const Image& image, int width, int height, Filter filter = Filter::lanczos);
Mask resize(const Mask& mask, int width, int height, Filter filter = Filter::lanczos);

// The same pixels as resize(image.expand(), ...), computed once per stretch
// of equal inputs instead of once per pixel.
Image resize(const RunLengthImage& image, int width, int height, Filter filter = Filter::lanczos);

}  // namespace tessiva
