#pragma once
// What the shell keeps of a window it placed, and a window's saved state.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "core/layout/group_resize.h"  // MinimumSize

namespace tessiva {

struct PlacementRecord {
    int zone = 0;
    Json layout;            // independent copy of the layout record it was placed with
    DisplayRecord monitor;  // copy of the display record it was placed on
    std::string group;      // placement_group(layout, monitor)
    bool expanded = false;
    // A window without a sizing frame keeps this size (visible bounds) in its zone.
    std::optional<std::pair<double, double>> fixed_size;
    // Every zone of a drop that spanned several, ascending (zone is the
    // first); empty when the window is in zone alone.
    std::vector<int> span;

    // Where the window stands in a zone of this target.
    Rect place_in(const Rect& zone) const {
        return fixed_size ? unstretched(zone, fixed_size->first, fixed_size->second) : zone;
    }
    // The zones it takes: zone, or the span.
    std::vector<int> zones() const { return span.empty() ? std::vector<int>{zone} : span; }
    // Where the window stands among these zone targets (the union of a
    // span's); nothing when one of its zones is gone.
    std::optional<Rect> target_in(const std::vector<Rect>& zone_targets) const;
};

// A window's visible rectangle with its maximised and minimised flags and owner.
struct SavedWindowState {
    Rect rect;
    bool maximized = false;
    bool minimized = false;
    std::uint32_t pid = 0;

    friend bool operator==(const SavedWindowState&, const SavedWindowState&) = default;
};

// A drop whose move the window had not taken when the program stopped
// waiting for it (DesktopPort::moving); judged once the window has taken it.
struct LateDrop {
    std::vector<int> zones;  // one, or every zone of a span
    Json layout;            // the drop's own copies, as a placement record would keep them
    DisplayRecord monitor;
    Rect desired;           // the zone target
    MinimumSize minimum;
    SavedWindowState before;  // where the window stood when it was dropped
    SavedWindowState first;   // its original should it have none yet (before, or where a drag began)
};

// Putting a window back (after a refused drop or expand) while it is still
// busy with a move of ours; carried out once it has taken that move.
struct LatePutBack {
    SavedWindowState state;
    bool move_left = false;  // the move back has yet to be sent; else only the show state is left
};

// True when x, y, w and h each differ by at most 2 pixels.
bool rect_matches(const Rect& actual, const Rect& desired);

// Compact canonical text of {"layout": layout, "monitor": display}: keys
// sorted, numbers written as reals, so two groups are equal exactly when the
// records are equal field by field.
std::string placement_group(const Json& layout, const DisplayRecord& display);

Json display_to_json(const DisplayRecord& display);

}  // namespace tessiva
