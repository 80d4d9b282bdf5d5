#pragma once
// Where the editor's two floating panels stand on the canvas: centred at the
// top or bottom until the user moves one, and always wholly on the display.

#include <string_view>

namespace tessiva {

enum class PanelSide { top, bottom };

std::string_view side_name(PanelSide side);

struct PanelPlacement {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool manual = false;  // true once the user moved the panel

    // Lays the panel out for its height on a display of the given size.
    void layout(PanelSide side, double height, double screen_width, double screen_height);
    // Moves the panel to (x, y) by the user's hand and lays it out.
    void move_to(PanelSide side, double x, double y, double screen_width, double screen_height);
};

// Width of the panels: min(px(870), screen width - 24); compact below px(700).
struct PanelMetrics {
    int width = 0;
    bool compact = false;
};
PanelMetrics panel_metrics(int screen_width, int px_870, int px_700);

}  // namespace tessiva
