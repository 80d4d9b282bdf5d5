#pragma once
// Geometry of zone editing, independent of any display: which handle a
// pointer grabs, how a zone moves or resizes inside the workspace, magnetic
// alignment with its guide lines, the overlap test and where a floating
// panel may stand. Hit testing is in screen pixels; everything else is in
// normalised zone coordinates (0..1 of the workspace).

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/layout/geometry.h"

namespace tessiva::editor_geometry {

// The eight resize handles, clockwise from the top-left corner. A name with
// w moves the left edge, e the right, n the top and s the bottom.
inline constexpr std::array<std::string_view, 8> HANDLES{"nw", "n", "ne", "e", "se", "s", "sw", "w"};
// The zone's interior: shifts the whole zone.
inline constexpr std::string_view move_handle = "move";

// Smallest zone size, normalised.
struct MinimumSize {
    double width = 0.01;
    double height = 0.01;
};

// How far an edge may be from a line and still snap to it, normalised:
// horizontal is measured along x (left and right edges), vertical along y.
struct SnapTolerance {
    double horizontal = 0;
    double vertical = 0;
};

// Alignment lines to draw: the x of a vertical line and the y of a
// horizontal one, normalised.
struct Guides {
    std::optional<double> vertical;
    std::optional<double> horizontal;

    friend bool operator==(const Guides&, const Guides&) = default;
};

struct Snapped {
    Rect zone;
    Guides guides;
};

struct PanelCorner {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const PanelCorner&, const PanelCorner&) = default;
};

// The handle of rect (pixels) under the point (x, y), "move" for the
// interior, or nothing when the point is farther than tolerance from the zone.
// Corners win over edges; left wins over right and top over bottom.
std::optional<std::string_view> hit_handle(const Rect& rect, double x, double y, double tolerance);

// rect moved by (dx, dy), or resized at the grabbed edges, without leaving
// 0..1 and (for a resize) without becoming smaller than minimum.
Rect transform(const Rect& rect, double dx, double dy, std::string_view handle = move_handle,
               MinimumSize minimum = {});

// Snaps the grabbed edges of proposed to the workspace boundary or to the
// edges of others (in list order) when within tolerance, then applies the
// limits of transform. A guide is kept only when its line is still on an
// edge of the resulting zone.
Snapped magnetic(const Rect& proposed, std::span<const Rect> others, SnapTolerance tolerance,
                 std::string_view handle = move_handle, MinimumSize minimum = {});

// True when rect shares more than a sliver (1e-07 on both axes) with any of
// others; zones that only touch do not overlap.
bool overlaps(const Rect& rect, std::span<const Rect> others);

// The panel's top-left corner limited so the whole panel stays on a display
// of the given size; a panel larger than the display stands at 0.
PanelCorner panel_position(double x, double y, double width, double height, double screen_width,
                           double screen_height);

}  // namespace tessiva::editor_geometry
