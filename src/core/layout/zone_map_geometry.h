#pragma once
// The zone map of the Windows & rules view: where a display and its zone
// targets fall on a canvas, which zone a click hits and which zone an arrow
// key moves to. Drawing lives in imaging; this is the arithmetic both the
// picture and the control's input share.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/layout/geometry.h"

namespace tessiva {

// The display scaled to fit the canvas with 8 pixels to spare on each side,
// and centred.
struct ZoneMapFrame {
    double scale = 0;
    double ox = 0;
    double oy = 0;
};

// A zone's box on the map, canvas pixels.
struct MapBox {
    double left = 0, top = 0, right = 0, bottom = 0;

    constexpr double centre_x() const { return (left + right) / 2; }
    constexpr double centre_y() const { return (top + bottom) / 2; }
    friend constexpr bool operator==(const MapBox&, const MapBox&) = default;
};

// Absent when the canvas's smaller side is below 16 pixels or the screen
// has no area: then nothing is drawn.
std::optional<ZoneMapFrame> zone_map_frame(int width, int height, const Rect& screen);

// One box per zone target, in zone order.
std::vector<MapBox> zone_map_boxes(const ZoneMapFrame& frame, const Rect& screen, const std::vector<Rect>& targets);

// The first box, in zone order, that contains the point, edges included.
std::optional<std::size_t> zone_at(const std::vector<MapBox>& boxes, double x, double y);

// The zone an arrow key chooses: step -1 (Left, Up) or +1 (Right, Down)
// from the chosen zone, or from 0 when none is chosen, wrapping at both
// ends. Absent when there are no zones.
std::optional<std::size_t> stepped_zone(std::optional<std::size_t> chosen, int step, std::size_t count);

}  // namespace tessiva
