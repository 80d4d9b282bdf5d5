#pragma once
// How far a change to one rectangle of a group may go: every rectangle stays
// inside the bounds, keeps its minimum size and keeps the gap to the others
// on the side where it stood before the change.

#include <cstddef>
#include <utility>
#include <vector>

#include "core/layout/geometry.h"

namespace tessiva {

// (minimum width, minimum height) of one rectangle.
using MinimumSize = std::pair<double, double>;

// old[index] is the rectangle being changed to proposed; the others are its
// neighbours. minimums holds one pair per rectangle of old (missing or empty:
// 32 x 32). With together, a resize carries the facing edges of the direct
// neighbours along. Returns the largest allowed fraction of the change,
// rounded, or old itself when nothing can be allowed. Never throws on bad
// geometry: an impossible request (including an index outside old) gives old.
std::vector<Rect> resize_group(const std::vector<Rect>& old, std::size_t index, const Rect& proposed,
                               const Rect& bounds, double gap, const std::vector<MinimumSize>& minimums = {},
                               bool together = false);

}  // namespace tessiva
