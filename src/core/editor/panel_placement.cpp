/*
 * Computes where a floating panel stands and how wide it is: layout picks a centred corner unless
 * the panel was moved by hand, then passes the corner through panel_position, and move_to stores a
 * new corner and reuses layout.
 */
#include "core/editor/panel_placement.h"

#include <algorithm>

#include "core/editor/editor_geometry.h"

namespace tessiva {

std::string_view side_name(PanelSide side) { return side == PanelSide::top ? "top" : "bottom"; }

void PanelPlacement::layout(PanelSide side, double panel_height, double screen_width, double screen_height) {
    height = panel_height;
    if (!manual) {
        x = (screen_width - width) / 2;
        // On an 800 high display a 100 high bottom panel starts at 800 - 100 - 12 = 688.
        y = side == PanelSide::top ? 12 : screen_height - height - 12;
    }
    const auto corner = editor_geometry::panel_position(x, y, width, height, screen_width, screen_height);
    x = corner.x;
    y = corner.y;
}

void PanelPlacement::move_to(PanelSide side, double new_x, double new_y, double screen_width, double screen_height) {
    x = new_x;
    y = new_y;
    // Must be set before layout runs, or the panel would be centred again and the new corner lost.
    manual = true;
    layout(side, height, screen_width, screen_height);
}

PanelMetrics panel_metrics(int screen_width, int px_870, int px_700) {
    const int width = std::min(px_870, screen_width - 24);
    return {width, width < px_700};
}

}  // namespace tessiva
