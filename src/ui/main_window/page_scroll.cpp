/*
 * Integer arithmetic that turns wheel deltas into units, units into pixels and a control's
 * position into a scroll offset.
 */
#include "ui/main_window/page_scroll.h"

#include <algorithm>

namespace tessiva {

int wheel_units(int delta) { return -(delta / 120); }

int WheelAccumulator::add(int delta) {
    if ((delta > 0 && gathered_ < 0) || (delta < 0 && gathered_ > 0)) gathered_ = 0;
    gathered_ += delta;
    const int units = wheel_units(gathered_);
    // The remainder keeps its sign: 150 gives -1 unit and leaves 30, -150 gives 1 and leaves -30.
    gathered_ %= 120;
    return units;
}

int unit_pixels(int visible_height) { return std::max(1, visible_height / 10); }

int clamp_offset(int offset, int body_height, int visible_height) {
    // A body shorter than the view gets the range 0 to 0.
    return std::clamp(offset, 0, std::max(0, body_height - visible_height));
}

std::optional<int> reveal_offset(int top, int bottom, int offset, int visible_height, int body_height) {
    if (top < offset) return clamp_offset(std::max(0, top - 8), body_height, visible_height);
    if (bottom > offset + visible_height)
        return clamp_offset(bottom - visible_height + 8, body_height, visible_height);
    return std::nullopt;
}

}  // namespace tessiva
