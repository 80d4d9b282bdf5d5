#pragma once
// Rectangles and zone targets: the geometry every placement path shares, so
// that windows placed by different paths land on exactly the same pixels.

#include <compare>
#include <iosfwd>
#include <vector>

#include "core/common/json.h"

namespace tessiva {

// Four doubles in the order x, y, w, h. Desktop pixels, y downwards.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;

    constexpr double right() const { return x + w; }
    constexpr double bottom() const { return y + h; }

    // Rounds the edges (ties to even), not the size.
    Rect rounded() const;
    // True when other lies inside this rectangle, with a tolerance of 0.01.
    bool contains(const Rect& other) const;
    // Each field a + (b - a) * t; t is not clamped.
    Rect interpolate(const Rect& other, double t) const;

    // The record form {x, y, w, h} used in the settings file.
    Json to_json() const;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
    // Lexicographic in field order, so a Rect can key an ordered map.
    friend constexpr auto operator<=>(const Rect&, const Rect&) = default;
};

// "(x, y, w, h)", for diagnostics and test failure messages.
std::ostream& operator<<(std::ostream& out, const Rect& r);

// Nearest integer, exact halves to the even neighbour.
double round_half_even(double v);

bool separated(const Rect& a, const Rect& b, double gap = 0);

// Zones of a columns x rows grid, row by row from the top.
Json grid(int columns = 2, int rows = 2);

// The preset's usable area on a work area, after margins (integer-valued).
Rect workspace(const Rect& work, const Json& layout, bool expanded = false);

// Where a window that cannot be resized goes in a zone: its own size,
// centred, and at the zone's left or top edge where it is larger than the
// zone (rounded to whole pixels, ties to even).
Rect unstretched(const Rect& zone, double width, double height);

// Pixel rectangles (visible bounds) of a preset's zones on one display.
// Throws ValidationError when a target would be smaller than 32 pixels.
std::vector<Rect> targets(const Rect& work, const Json& layout, bool expanded = false, double scale = 1);

}  // namespace tessiva
