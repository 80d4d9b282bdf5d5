#pragma once
// Gaussian blur of a mask. From a deviation of 2 up it is four extended box
// filters per axis (boxes with fractional end weights, so the variance
// matches the deviation exactly), whose cost per pixel does not depend on the
// deviation; below 2 it is a convolution with the sampled kernel (at most 17
// taps), which costs about as much. Columns and rows equal to their
// neighbours are blurred once; in gaussian_blur the rows of a mask of a few
// distinct columns are sums of those columns' blurred indicators, so its cost
// hardly grows with the deviation. A large mask is blurred in bands on
// several threads. Pixels beyond the edges repeat the edge pixel.
//
// Accuracy: against a true Gaussian with the same edge rule no result differs
// by more than 1 level of 255 below deviation 2, 5 levels from 2 to 5 (boxes
// of a few pixels are coarse) and 4 from 5 up, away from the edges (the blur
// tests check this on sharp-edged patterns). Each box repeats the edge of what
// the box before it gave, so from 2 up shapes within a few deviations of an
// edge differ more (up to 7 levels for a dot two pixels in, from 2 to 5).
// Deviations of 0 or less return the mask unchanged, and add no glow.

#include <vector>

#include "imaging/raster/raster.h"

namespace tessiva {

Mask gaussian_blur(const Mask& mask, double deviation);

// A glow around the mask's shapes: each value becomes the larger of itself
// and its blurred value scaled by `factor` (rounded to nearest, ties to even,
// as scale_values does). The same result as blurring, scaling and taking the
// maximum one after another, without the intermediate masks.
void add_glow(Mask& mask, double deviation, double factor);

// How far blurring reaches: the blur of the first n pixels of a row or column
// depends only on its first n + blur_reach(deviation) pixels.
int blur_reach(double deviation);

// add_glow for the top-left corner of a mask of full_width x full_height
// pixels when only that corner is wanted. `mask` holds the top-left part of
// the whole mask: at least min(full, wanted + blur_reach) rows and columns,
// so that what lies beyond cannot change a wanted value. The first wanted[y]
// pixels of each row y < wanted.size() become exactly what add_glow gives the
// whole mask; every other pixel is left as it is. Throws
// std::invalid_argument when the mask is too small for the wanted corner.
void add_glow_corner(Mask& mask, int full_width, int full_height, const std::vector<int>& wanted, double deviation,
                     double factor);

}  // namespace tessiva
