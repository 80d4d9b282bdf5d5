#pragma once
// Spanning zones in one drop: which zones a span from the zone where the
// span key went down to the hovered one selects, and the rectangle the
// window then takes. Indices are zone positions in the preset's order;
// rectangles are zone targets, so each already carries its half of the gap.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/layout/geometry.h"

namespace tessiva {

// Every zone whose rectangle lies inside the bounding rectangle of the two
// ends, ascending. Both ends are always in it; an end outside the zones
// leaves only the other end (nothing when both are outside).
std::vector<std::size_t> span_selection(std::size_t anchor, std::size_t hovered, const std::vector<Rect>& zones);

// The bounding rectangle of the chosen zones' targets: the outer edges keep
// their gap and the gaps inside are covered. Nothing when no zone is chosen
// or one is outside the zones.
std::optional<Rect> span_bounds(const std::vector<Rect>& zones, const std::vector<int>& chosen);

// The span of one drag: the zone where the span key was first seen down
// (with the zones it belongs to), and what each frame lights.
class ZoneSpan {
public:
    // One frame: `held` tells whether the span key is down, `hovered` the
    // zone under the pointer among `zones`. Returns the zones to light and
    // to drop on, ascending; empty over no zone. The anchor is forgotten when
    // the key goes up or the zones change (another display or preset).
    std::vector<std::size_t> update(const std::vector<Rect>& zones, std::optional<std::size_t> hovered, bool held);
    // What a drop at `hovered` takes: the span from the anchor when the key
    // is held and the anchor belongs to these zones, else the hovered zone.
    std::vector<std::size_t> drop(const std::vector<Rect>& zones, std::optional<std::size_t> hovered, bool held) const;
    void clear();

    const std::optional<std::size_t>& anchor() const { return anchor_; }

private:
    std::optional<std::size_t> anchor_;
    std::vector<Rect> zones_;  // the zones the anchor belongs to
};

}  // namespace tessiva
