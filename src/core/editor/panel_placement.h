#pragma once
// Where the editor's two floating panels stand on the canvas: centred at the
// top and at the bottom unless that would hide the zones' edges, handles or
// numbers, and wholly on the display. A panel the user moved stays where it
// was put.

#include <optional>
#include <string_view>
#include <vector>

#include "core/layout/geometry.h"

namespace tessiva {

enum class PanelSide { top, bottom };

std::string_view side_name(PanelSide side);

struct PanelSpot {
    double x = 0;
    double y = 0;
    friend bool operator==(const PanelSpot&, const PanelSpot&) = default;
};

struct PanelPlacement {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool manual = false;  // true once the user moved the panel
    // Where the editor opened the panel instead of its usual spot.
    std::optional<PanelSpot> opened_at;

    // Lays the panel out for its height on a display of the given size.
    void layout(PanelSide side, double height, double screen_width, double screen_height);
    // Moves the panel to (x, y) by the user's hand and lays it out.
    void move_to(PanelSide side, double x, double y, double screen_width, double screen_height);
};

// The usual top-left corner: centred, 12 pixels from the top or the bottom.
PanelSpot usual_spot(PanelSide side, double width, double height, double screen_width, double screen_height);

// Width of the panels: min(px(870), screen width - 24); compact below px(700).
struct PanelMetrics {
    int width = 0;
    bool compact = false;
};
PanelMetrics panel_metrics(int screen_width, int px_870, int px_700);

// What a panel must leave visible, in canvas pixels.
struct PanelMarks {
    std::vector<Rect> zones;   // where each zone is drawn; its outline is its edges
    std::vector<Rect> labels;  // the zone numbers
    double handle_radius = 0;  // handles sit on each zone's corners and edge midpoints
    double clearance = 0;      // anything this near the panel counts as hidden too
};

// What a panel over `panel` hides: how many handles and numbers, and how
// many pixels of zone outline.
struct PanelCover {
    int marks = 0;
    double outline = 0;
};
PanelCover panel_cover(const Rect& panel, const PanelMarks& marks);

// Where a panel of this size opens: at `usual` when it hides nothing there;
// otherwise in its own half of the display (the top panel in the upper
// half, the bottom one in the lower half) and clear of `avoid` (the other
// panel), at the spot that hides the fewest handles and numbers, then the
// least zone outline, then lies nearest to `usual`. Always wholly on the
// display.
PanelSpot choose_panel_spot(PanelSide side, PanelSpot usual, double width, double height, double screen_width,
                            double screen_height, const PanelMarks& marks, std::optional<Rect> avoid = std::nullopt);

}  // namespace tessiva
