#pragma once
// Which zone a keyboard move takes: the zones in reading order (rows from
// the top, each row from the left), the next or previous one with wrapping,
// the zone nearest a window that holds none, and the display a window is on.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/layout/geometry.h"

namespace tessiva {

// Tops this close (pixels) count as one row, as targets match within 2 px.
inline constexpr double ZONE_ROW_TOLERANCE = 2.0;

// Indices of the zones in reading order: rows by their top edge (a zone
// whose top lies within the tolerance of the row's first top joins that
// row), each row left to right; ties keep the preset's order.
std::vector<std::size_t> reading_order(const std::vector<Rect>& zones, double row_tolerance = ZONE_ROW_TOLERANCE);

// The zone holding the window's centre, else the one whose edge is closest
// to it; ties go to the zone first in reading order. Absent without zones.
std::optional<std::size_t> nearest_zone(const std::vector<Rect>& zones, const Rect& window);

enum class ZoneStep { next, previous };

// The zone after (or before) `current` in reading order, wrapping at either
// end. Without a current zone (or with one out of range) the nearest zone.
std::optional<std::size_t> stepped_zone(const std::vector<Rect>& zones, std::optional<std::size_t> current,
                                        const Rect& window, ZoneStep step);

// The display showing most of the window, else the one nearest its centre;
// absent without displays.
std::optional<DisplayRecord> display_of(const Rect& window, const std::vector<DisplayRecord>& displays);

}  // namespace tessiva
